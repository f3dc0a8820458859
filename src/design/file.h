#pragma once

#include <cstdio>
#include <string>

// Reading and writing the text of a design file. Both throw TDesignError with a message that
// starts with the file's name.
class TDesignFile {
 public:
  // The whole content of a regular file of at most DesignFormat::MaximumFileSize bytes.
  static std::string ReadText(const std::string& path);
  // Such a file, open for reading at its start (the caller closes it).
  static std::FILE* Open(const std::string& path);
  // The rest of an open file's content from where it stands, of at most MaximumFileSize bytes
  // (the message names no file).
  static std::string ReadRest(std::FILE* file);
  // Replaces the file's content with text, or leaves it as it was (see TAtomicFile).
  static void WriteAtomically(const std::string& path, const std::string& text);
  // Whether a design could be saved to path now, without touching an existing file there:
  // the folder takes a new file, path is a regular file or new, and its owner can be kept.
  // Throws TDesignError otherwise.
  static void CheckWritable(const std::string& path);
};
