/*
 * Opens, reads and writes design files and reports failures as TDesignError. ReadText gets its
 * handle from Open, passes it to ReadRest, and adds the path to messages from ReadRest, which does
 * not know it. The size limit is applied twice: to the opened file's reported size and again as
 * bytes arrive.
 */
#include "design/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "design/atomic_file.h"
#include "design/error.h"
#include "design/format.h"
#include "design/quoted_text.h"

namespace {

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void FailRead(const std::string& path, const std::string& why) {
  throw TDesignError(QuotedText::Path(path) + ": cannot be read (" + why + ")");
}

std::string LargerThanTheLimit() {
  return "is not a network design (larger than " +
         std::to_string(DesignFormat::MaximumFileSize / (1024 * 1024)) + " MB)";
}

}  // namespace

std::FILE* TDesignFile::Open(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) FailRead(path, Reason(error.value()));
  if (std::filesystem::is_directory(status)) FailRead(path, "it is a folder");
  // Decided before fopen, because opening a named pipe for reading can block until something
  // writes to it.
  if (!std::filesystem::is_regular_file(status)) FailRead(path, "it is not a regular file");

  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) FailRead(path, Reason(errno));
  struct stat opened {};
  // Asks about the file actually opened, not what the path names by now. If fstat fails or the
  // file grows afterwards, ReadRest still holds the limit.
  if (fstat(fileno(file), &opened) == 0 && S_ISREG(opened.st_mode) &&
      static_cast<unsigned long long>(opened.st_size) > DesignFormat::MaximumFileSize) {
    std::fclose(file);
    throw TDesignError(QuotedText::Path(path) + ": " + LargerThanTheLimit());
  }
  return file;
}

std::string TDesignFile::ReadRest(std::FILE* file) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof(buffer), file);
    text.append(buffer, count);
    if (text.size() > DesignFormat::MaximumFileSize) throw TDesignError(LargerThanTheLimit());
    // A short count means the end or an error, and ferror tells which. A length that is an exact
    // multiple of the buffer takes one more read, returning 0.
    if (count < sizeof(buffer)) {
      if (std::ferror(file)) {
        throw TDesignError("cannot be read (" + Reason(errno != 0 ? errno : EIO) + ")");
      }
      return text;
    }
  }
}

std::string TDesignFile::ReadText(const std::string& path) {
  // Stays outside the try block, since messages from Open already start with the path.
  std::FILE* file = Open(path);
  std::string text;
  try {
    text = ReadRest(file);
  } catch (const TDesignError& error) {
    std::fclose(file);
    throw TDesignError(QuotedText::Path(path) + ": " + error.what());
  }
  std::fclose(file);
  return text;
}

void TDesignFile::WriteAtomically(const std::string& path, const std::string& text) {
  TAtomicFile file(path);
  file.Stream() << text;
  file.Commit();
}

void TDesignFile::CheckWritable(const std::string& path) {
  TAtomicFile::Check(path);
}
