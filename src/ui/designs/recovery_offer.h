#pragma once

#include <QString>
#include <vector>

class TAutosave;
class TChildForm;
class TMainForm;

// At start-up: the work that instances which ended without cleaning up (a crash, a kill) left
// in their recovery folders is offered back in one question. Restore opens each snapshot in a
// new window that shows as changed, under the name of its file if it had one; Discard deletes
// them; Later keeps them for the next start. Folders of instances still running are left
// alone. A snapshot that cannot be read is counted and named in the same question, by the design
// it belonged to, and moved aside with the record of that design; the others are offered all the
// same; one that matches its file exactly (the window was saved just
// before the end) is dropped without a question.
class TRecoveryOffer {
 public:
  // root: the folder that holds the instances' recovery folders. autosave, when there is
  // one, takes over the restored work at once; only then are the claimed folders removed.
  // Returns the restored windows.
  static std::vector<TChildForm*> Run(TMainForm& mainForm, TAutosave* autosave,
                                      const QString& root);
};
