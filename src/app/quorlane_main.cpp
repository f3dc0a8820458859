// The desktop program: one main window holding network windows, each with its own simulation.
// `quorlane FILE...` opens the designs named; work left unsaved by a crash is offered back.
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/desktop_usage.h"
#include "model/random.h"
#include "model/settings.h"
#include "ui/designs/autosave.h"
#include "ui/designs/recovery_folder.h"
#include "ui/designs/start_up_designs.h"
#include "ui/editors/model_editors.h"
#include "ui/main/application.h"
#include "ui/main/main_form.h"
#include "ui/views/network_window_views.h"

int main(int argc, char** argv) {
  // --help and --version answer before the toolkit looks for a screen.
  if (const std::optional<int> status = AnswerWithoutWindow(argc, argv, std::cout)) return *status;
  TApplication application(argc, argv);
  try {
    // The program-wide settings and the one random sequence, shared by every network window.
    TSimulationSettings settings;
    TRandom random;
    // The main window makes the About box and the dialogs; when it first shows it runs New.
    TMainForm mainForm(settings, random);
    // The migration and replication model editors, kept for the whole run.
    InstallModelEditors(mainForm);
    // Every network window gets its five panel views before it first shows.
    mainForm.SetViewInstaller(InstallNetworkWindowViews);

    // Unsaved work goes to this instance's own recovery folder in the user's data location.
    const QString recoveryRoot =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath("recovery");
    QString problem;
    std::unique_ptr<TAutosave> autosave;
    if (std::unique_ptr<TRecoveryFolder> folder = TRecoveryFolder::Create(recoveryRoot, problem)) {
      autosave = std::make_unique<TAutosave>(mainForm, std::move(folder));
    } else {
      qWarning("Unsaved work cannot be kept for recovery: %s", qUtf8Printable(problem));
    }
    // Recovered work and the designs named on the command line open in place of New.
    const QStringList arguments = application.arguments().mid(1);
    mainForm.SetFirstShowCommand(
        [&] { return TStartUpDesigns::Open(mainForm, autosave.get(), recoveryRoot, arguments); });

    mainForm.show();
    const int result = application.exec();
    // Every window was saved or its changes dropped before the main window closed.
    if (autosave) autosave->Finish();
    return result;
  } catch (const std::exception& error) {
    TApplication::ShowException(QString::fromLocal8Bit(error.what()));
  }
  return 1;
}
