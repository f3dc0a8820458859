#pragma once

#include <sys/stat.h>

#include <string>

// The file that a save to a name replaces, found the way the system's own path walk finds it,
// with one rule more: a symbolic link at the end of the name is followed only when the user
// (the effective user) owns it. A link that someone else planted, say in a folder everyone may
// write to, would otherwise let them aim another user's save, or root's, at a file of their
// choosing; such a save is refused instead. The folder is opened once and every later step
// (the temporary file, the rename) works inside that open folder, so the name cannot be turned
// into another path between the check and the write.
//
// Failures throw TDesignError "PATH: cannot be saved (REASON)".
class TOutputTarget {
 public:
  explicit TOutputTarget(const std::string& path);
  ~TOutputTarget();
  TOutputTarget(const TOutputTarget&) = delete;
  TOutputTarget& operator=(const TOutputTarget&) = delete;

  // The open folder that holds the file (a descriptor for the *at calls) and the file's name
  // in it.
  int Folder() const { return FolderHandle; }
  const std::string& Name() const { return FileName; }
  // The file's absolute path, normalized, with the folder's links resolved.
  const std::string& Where() const { return FullPath; }
  bool Exists() const { return Found; }
  // The file's status when it exists.
  const struct stat& Status() const { return FileStatus; }

 private:
  int FolderHandle = -1;
  std::string FileName;
  std::string FullPath;
  bool Found = false;
  struct stat FileStatus {};
};

// Where a save to path would write, for telling whether two names are one file: absolute,
// normalized and resolved as TOutputTarget resolves it, also for a file or folders that do not
// exist yet (the part that does not exist is normalized by its spelling alone). Never throws.
std::string OutputIdentity(const std::string& path);
