#pragma once

#include <string>

// Reading and writing the text of a design file. Both throw TDesignError with a message that
// starts with the file's name.
class TDesignFile {
 public:
  // The whole content of a regular file of at most DesignFormat::MaximumFileSize bytes.
  static std::string ReadText(const std::string& path);
  // Replaces the file's content with text, or leaves it as it was: the text goes to a new file
  // in the same folder, which is flushed to disk and then renamed over the old one, so a failure
  // or a crash never leaves a half-written design or destroys the previous one. A symbolic link
  // keeps pointing where it did; the file it names is replaced.
  static void WriteAtomically(const std::string& path, const std::string& text);
  // Whether a design could be saved to path now, without touching an existing file there:
  // the folder takes a new file and path is not a folder. Throws TDesignError otherwise.
  static void CheckWritable(const std::string& path);
};
