#include "design/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "design/error.h"
#include "design/format.h"

namespace {

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void FailRead(const std::string& path, const std::string& why) {
  throw TDesignError(path + ": cannot be read (" + why + ")");
}

[[noreturn]] void FailWrite(const std::string& path, const std::string& why) {
  throw TDesignError(path + ": cannot be saved (" + why + ")");
}

// Closes a descriptor and removes the temporary file unless the write went through.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string pattern) : Name(std::move(pattern)) {
    std::vector<char> buffer(Name.begin(), Name.end());
    buffer.push_back('\0');
    Descriptor = ::mkstemp(buffer.data());
    if (Descriptor >= 0) {
      Created = true;
      Name.assign(buffer.data());
    } else {
      CreateError = errno;
    }
  }
  ~TTemporaryFile() {
    if (Descriptor >= 0) ::close(Descriptor);
    if (Created && !Kept) ::unlink(Name.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  bool IsOpen() const { return Descriptor >= 0; }
  int Error() const { return CreateError; }
  int Handle() const { return Descriptor; }
  const std::string& Path() const { return Name; }
  // Closes the descriptor; returns the error of close, or 0.
  int Close() {
    const int result = ::close(Descriptor);
    Descriptor = -1;
    return result == 0 ? 0 : errno;
  }
  void Keep() { Kept = true; }

 private:
  std::string Name;
  int Descriptor = -1;
  int CreateError = 0;
  bool Created = false;
  bool Kept = false;
};

int WriteAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(result);
  }
  return 0;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string TDesignFile::ReadText(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) FailRead(path, Reason(error.value()));
  if (std::filesystem::is_directory(status)) FailRead(path, "it is a folder");
  if (!std::filesystem::is_regular_file(status)) FailRead(path, "it is not a regular file");

  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) FailRead(path, Reason(errno));
  std::string text;
  char buffer[65536];
  bool tooLarge = false;
  int readError = 0;
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof(buffer), file);
    text.append(buffer, count);
    if (text.size() > DesignFormat::MaximumFileSize) {
      tooLarge = true;
      break;
    }
    if (count < sizeof(buffer)) {
      if (std::ferror(file)) readError = errno != 0 ? errno : EIO;
      break;
    }
  }
  std::fclose(file);
  if (tooLarge) {
    throw TDesignError(path + ": is not a network design (larger than " +
                       std::to_string(DesignFormat::MaximumFileSize / (1024 * 1024)) + " MB)");
  }
  if (readError != 0) FailRead(path, Reason(readError));
  return text;
}

void TDesignFile::WriteAtomically(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  if (path.empty()) FailWrite(path, "no file name");
  fs::path target(path);
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    const fs::path resolved = fs::canonical(target, error);
    if (!error) target = resolved;
  }
  const auto status = fs::status(target, error);
  if (fs::is_directory(status)) FailWrite(path, "it is a folder");
  mode_t mode = NewFileMode();
  if (fs::exists(status)) mode = static_cast<mode_t>(status.permissions()) & 07777;

  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const fs::path pattern = folder / ("." + target.filename().string() + ".saving-XXXXXX");
  TTemporaryFile temporary(pattern.string());
  if (!temporary.IsOpen()) FailWrite(path, Reason(temporary.Error()));
  if (const int writeError = WriteAll(temporary.Handle(), text); writeError != 0) {
    FailWrite(path, Reason(writeError));
  }
  if (::fchmod(temporary.Handle(), mode) != 0) FailWrite(path, Reason(errno));
  if (::fsync(temporary.Handle()) != 0) FailWrite(path, Reason(errno));
  if (const int closeError = temporary.Close(); closeError != 0)
    FailWrite(path, Reason(closeError));
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) FailWrite(path, Reason(errno));
  temporary.Keep();
  // Make the rename itself durable.
  const int folderHandle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folderHandle >= 0) {
    ::fsync(folderHandle);
    ::close(folderHandle);
  }
}

void TDesignFile::CheckWritable(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) FailWrite(path, "no file name");
  std::error_code error;
  fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    const fs::path resolved = fs::canonical(target, error);
    if (!error) target = resolved;
  }
  if (fs::is_directory(fs::status(target, error))) FailWrite(path, "it is a folder");
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  TTemporaryFile probe((folder / ("." + target.filename().string() + ".saving-XXXXXX")).string());
  if (!probe.IsOpen()) FailWrite(path, Reason(probe.Error()));
}
