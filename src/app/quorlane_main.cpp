// The desktop program: one main window holding network windows, each with its own simulation.
#include <exception>

#include "model/random.h"
#include "model/settings.h"
#include "ui/editors/model_editors.h"
#include "ui/main/application.h"
#include "ui/main/main_form.h"
#include "ui/views/network_window_views.h"

int main(int argc, char** argv) {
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
    mainForm.show();
    return application.exec();
  } catch (const std::exception& error) {
    TApplication::ShowException(QString::fromLocal8Bit(error.what()));
  }
  return 1;
}
