/*
 * Turns the start-up arguments into windows. Recovery runs first, and the names of restored files
 * go into a list; each argument is then made a full, clean path and opened unless that list has
 * it.
 */
#include "ui/designs/start_up_designs.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <vector>

#include "ui/designs/recovery_offer.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

QString TStartUpDesigns::FileName(const QString& argument) {
  if (argument.startsWith("file:", Qt::CaseInsensitive)) {
    const QUrl url(argument);
    if (url.isLocalFile()) return QDir::cleanPath(url.toLocalFile());
  }
  return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

bool TStartUpDesigns::Open(TMainForm& mainForm, TAutosave* autosave, const QString& recoveryRoot,
                           const QStringList& arguments) {
  QStringList open;
  if (!recoveryRoot.isEmpty()) {
    for (TChildForm* window : TRecoveryOffer::Run(mainForm, autosave, recoveryRoot)) {
      if (!window->Document.IsUntitled()) open << window->Document.FileName();
    }
  }
  bool opened = !mainForm.NetworkWindows().empty();
  for (const QString& argument : arguments) {
    const QString fileName = FileName(argument);
    if (open.contains(fileName)) continue;
    if (mainForm.OpenDesign(fileName) == nullptr) continue;
    // A repeated argument opens once: a.dat and ./a.dat come out of FileName as the same full
    // name.
    open << fileName;
    opened = true;
  }
  return opened;
}
