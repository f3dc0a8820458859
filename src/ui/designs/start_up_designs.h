#pragma once

#include <QString>
#include <QStringList>

class TAutosave;
class TMainForm;

// The designs the desktop program starts with, `quorlane FILE...`: first the work recovered
// after a crash (TRecoveryOffer), then each file named on the command line, opened as File >
// Open opens a chosen file, with the same checks and messages. A file whose recovered work was
// just restored is not opened a second time.
class TStartUpDesigns {
 public:
  // An argument as a file name: a file URL (as file managers pass them) becomes its local
  // path, a relative name the full name in the current folder.
  static QString FileName(const QString& argument);
  // recoveryRoot empty: no recovery. Returns whether any window was opened.
  static bool Open(TMainForm& mainForm, TAutosave* autosave, const QString& recoveryRoot,
                   const QStringList& arguments);
};
