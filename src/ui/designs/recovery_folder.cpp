#include "ui/designs/recovery_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "design/error.h"
#include "design/writer.h"

namespace {

// An origin record holds one file name; anything longer is not one.
constexpr qint64 LargestOrigin = 64 * 1024;

QString Reason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// The recovered work is the user's: folders only its owner may enter. A folder that is there
// already is used only when it is a real folder of the user's own, never through a symbolic
// link: a link to a shared folder would otherwise have that folder closed to everyone else, and
// the work kept where others may reach it. Returns an empty text, or why the folder cannot be
// used.
QString MakePrivateFolder(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  QDir().mkpath(QFileInfo(path).path());
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return Reason(errno);
  const int handle = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) {
    const int error = errno;
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
      return "it is a symbolic link, not a folder of its own";
    }
    return Reason(error);
  }
  struct stat status {};
  QString problem;
  if (::fstat(handle, &status) != 0) {
    problem = Reason(errno);
  } else if (status.st_uid != ::geteuid()) {
    problem = "it belongs to another user";
  } else if ((status.st_mode & 07777) != 0700 && ::fchmod(handle, 0700) != 0) {
    problem = Reason(errno);
  }
  ::close(handle);
  return problem;
}

// Whether path is a real folder of the user's own that only the user may enter.
bool IsPrivateFolder(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// The file name an origin record holds, read without following a link, without waiting on a
// pipe and without reading more than a record can hold; empty when it holds none.
QString ReadOrigin(const QString& path) {
  const int handle =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return {};
  struct stat status {};
  QByteArray text;
  if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= LargestOrigin) {
    text.resize(static_cast<qsizetype>(LargestOrigin) + 1);
    qsizetype length = 0;
    for (;;) {
      const ssize_t count =
          ::read(handle, text.data() + length, static_cast<std::size_t>(text.size() - length));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      length += count;
      if (length == text.size()) break;
    }
    text.truncate(length > LargestOrigin ? 0 : length);
  }
  ::close(handle);
  return QJsonDocument::fromJson(text).object()["file"].toString();
}

std::unique_ptr<QLockFile> LockFor(const QString& folder) {
  auto lock = std::make_unique<QLockFile>(folder + ".lock");
  // Held for the instance's whole run: only a lock whose process is gone counts as stale.
  lock->setStaleLockTime(0);
  return lock;
}

QString LockProblem(const QLockFile& lock) {
  switch (lock.error()) {
    case QLockFile::PermissionError:
      return "permission denied";
    case QLockFile::LockFailedError:
      return "it is in use";
    default:
      return "unknown error";
  }
}

}  // namespace

TRecoveryFolder::TRecoveryFolder(QString root, QString folder)
    : Root(std::move(root)), Folder(std::move(folder)) {}

std::unique_ptr<TRecoveryFolder> TRecoveryFolder::Create(const QString& root, QString& error) {
  const QString folder = QDir(root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
  if (const QString problem = MakePrivateFolder(root); !problem.isEmpty()) {
    error = root + ": cannot be used (" + problem + ")";
    return nullptr;
  }
  std::unique_ptr<TRecoveryFolder> result(new TRecoveryFolder(root, folder));
  result->Lock = LockFor(folder);
  if (!result->Lock->tryLock(0)) {
    error = result->Lock->fileName() + ": cannot be locked (" + LockProblem(*result->Lock) + ")";
    return nullptr;
  }
  if (const QString problem = MakePrivateFolder(folder); !problem.isEmpty()) {
    error = folder + ": cannot be used (" + problem + ")";
    return nullptr;
  }
  return result;
}

std::vector<std::unique_ptr<TRecoveryFolder>> TRecoveryFolder::ClaimAbandoned(const QString& root) {
  std::vector<std::unique_ptr<TRecoveryFolder>> claimed;
  // Only the user's own private folder holds the user's work.
  if (!IsPrivateFolder(root)) return claimed;
  const QStringList names =
      QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
  for (const QString& name : names) {
    if (name == DamagedFolderName) continue;
    const QString folder = QDir(root).filePath(name);
    std::unique_ptr<QLockFile> lock = LockFor(folder);
    if (!lock->tryLock(0)) continue;  // its instance is running, or another one claimed it
    std::unique_ptr<TRecoveryFolder> abandoned(new TRecoveryFolder(root, folder));
    abandoned->Lock = std::move(lock);
    claimed.push_back(std::move(abandoned));
  }
  return claimed;
}

QString TRecoveryFolder::DesignPath(int slot) const {
  return QDir(Folder).filePath(QString("window-%1.net").arg(slot));
}

QString TRecoveryFolder::OriginPath(int slot) const {
  return QDir(Folder).filePath(QString("window-%1.origin").arg(slot));
}

std::vector<TRecoveryFolder::TSnapshot> TRecoveryFolder::Snapshots() const {
  static const QRegularExpression designName("^window-([0-9]{1,9})\\.net$");
  std::vector<TSnapshot> snapshots;
  const QStringList names = QDir(Folder).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    const QRegularExpressionMatch match = designName.match(name);
    if (!match.hasMatch()) continue;
    TSnapshot snapshot;
    snapshot.Slot = match.captured(1).toInt();
    snapshot.DesignPath = DesignPath(snapshot.Slot);
    snapshot.Written = QFileInfo(snapshot.DesignPath).lastModified();
    // An origin that cannot be read leaves the window untitled: nothing of the work is lost.
    snapshot.FileName = ReadOrigin(OriginPath(snapshot.Slot));
    snapshots.push_back(std::move(snapshot));
  }
  std::sort(snapshots.begin(), snapshots.end(),
            [](const TSnapshot& a, const TSnapshot& b) { return a.Slot < b.Slot; });
  return snapshots;
}

bool TRecoveryFolder::WriteOrigin(int slot, const QString& fileName, QString& error) {
  const auto written = WrittenOrigins.find(slot);
  if (written != WrittenOrigins.end() && written->second == fileName) return true;
  QSaveFile origin(OriginPath(slot));
  const QByteArray text = QJsonDocument(QJsonObject{{"file", fileName}}).toJson();
  if (!origin.open(QIODevice::WriteOnly) || origin.write(text) != text.size() || !origin.commit()) {
    error = origin.fileName() + ": cannot be written (" + origin.errorString() + ")";
    return false;
  }
  WrittenOrigins[slot] = fileName;
  return true;
}

QString TRecoveryFolder::Write(int slot, const TSimulation& simulation, const QString& fileName) {
  QString error;
  // The name goes first: a snapshot without it would come back untitled.
  if (!WriteOrigin(slot, fileName, error)) return error;
  try {
    TDesignWriter::Save(simulation, QFile::encodeName(DesignPath(slot)).toStdString());
  } catch (const TDesignError& problem) {
    return QFile::decodeName(problem.what());
  }
  return {};
}

void TRecoveryFolder::Remove(int slot) {
  QFile::remove(DesignPath(slot));
  QFile::remove(OriginPath(slot));
  WrittenOrigins.erase(slot);
}

QString TRecoveryFolder::SetAside(const TSnapshot& snapshot) {
  const QString damaged = QDir(Root).filePath(DamagedFolderName);
  if (!MakePrivateFolder(damaged).isEmpty()) return {};
  const QString stem = QDir(damaged).filePath(QFileInfo(Folder).fileName() + "-" +
                                              QString("window-%1").arg(snapshot.Slot));
  const QString target = stem + ".net";
  QFile::remove(target);
  if (!QFile::rename(snapshot.DesignPath, target)) return {};
  // The record of the design it belonged to goes with it, so that it can be traced back.
  QFile::remove(stem + ".origin");
  if (!QFile::rename(OriginPath(snapshot.Slot), stem + ".origin")) {
    QFile::remove(OriginPath(snapshot.Slot));
  }
  return target;
}

void TRecoveryFolder::RemoveAll() {
  QDir(Folder).removeRecursively();
  WrittenOrigins.clear();
  if (Lock) Lock->unlock();
}
