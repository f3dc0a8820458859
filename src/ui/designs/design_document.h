#pragma once

#include <QString>
#include <cstddef>
#include <optional>

class TSimulation;

// What a network window knows about the file of its design: the file's name (empty while the
// window is untitled) and whether the design has changed since it was made, opened or last
// saved. A change is noticed by comparing a fingerprint of the design as it would be saved with
// the one taken at the last mark; the program-wide random state and partition turn, which other
// windows' runs move on, and the selection, which is no edit, are left out of it. Once changed, a
// design counts as changed until the next mark or a Recheck.
class TDesignDocument {
 public:
  const QString& FileName() const { return Name; }
  bool IsUntitled() const { return Name.isEmpty(); }

  // The design as it stands counts as unchanged from now on; a non-empty file name becomes the
  // window's file.
  void MarkUnchanged(const TSimulation& simulation, const QString& fileName = QString());
  // The user chose to drop the changes (the window is closing).
  void Discard();
  // The design holds work that is in no file (recovered after a crash): changed until the
  // next mark.
  void MarkChanged() { Changed = true; }
  // The window's edit history came back to where the design was marked: whether it differs
  // from the mark is worked out afresh.
  void Recheck() { Changed = false; }
  bool IsModified(const TSimulation& simulation);

 private:
  static std::optional<std::size_t> Fingerprint(const TSimulation& simulation);

  QString Name;
  std::optional<std::size_t> Unchanged;
  bool Changed = false;
};
