#pragma once

#include <memory>
#include <ostream>
#include <string>

// Replaces a file as a whole or not at all. What is written goes to a hidden temporary file in
// the same folder (".NAME.saving-XXXXXX") that only its owner may read; Commit flushes it to
// disk, gives it the old file's permissions (a new file those of the user's umask) and renames
// it over the old file, so a failure or a crash never leaves a half-written file or destroys the
// previous one. The old file's owner and group are given to the temporary file as soon as it is
// made, so a save that cannot keep them is refused before anything is written. A symbolic link
// that the user owns keeps pointing where it did and the file it names is replaced; one that
// another user owns is refused (see TOutputTarget). Only a regular file or a name that does not
// exist yet is replaced: a folder, a device, a pipe or a socket is refused. Temporary files that
// a save killed before its end left behind for the same name are removed.
//
// Every failure throws TDesignError "PATH: cannot be saved (REASON)", REASON being the system's
// own text where the system refused; the old file is then as it was.
class TAtomicFile {
 public:
  // Creates the temporary file.
  explicit TAtomicFile(const std::string& path);
  // Removes the temporary file unless Commit went through.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  const std::string& Path() const { return PathName; }
  // Buffered; a write error shows at Commit.
  std::ostream& Stream();
  void Commit();

  // Whether path could be replaced now (its owner kept), without touching anything there.
  static void Check(const std::string& path);

 private:
  class TState;
  std::string PathName;
  std::unique_ptr<TState> State;
};
