#include "ui/designs/recovery_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>

#include "design/error.h"
#include "design/writer.h"

namespace {

constexpr QFileDevice::Permissions OwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The recovered work is the user's: folders only its owner may enter.
bool MakePrivateFolder(const QString& path) {
  if (!QDir().mkpath(path)) return false;
  return QFile::setPermissions(path, OwnerOnly);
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
  if (!MakePrivateFolder(root)) {
    error = root + ": cannot be made";
    return nullptr;
  }
  std::unique_ptr<TRecoveryFolder> result(new TRecoveryFolder(root, folder));
  result->Lock = LockFor(folder);
  if (!result->Lock->tryLock(0)) {
    error = result->Lock->fileName() + ": cannot be locked (" + LockProblem(*result->Lock) + ")";
    return nullptr;
  }
  if (!MakePrivateFolder(folder)) {
    error = folder + ": cannot be made";
    return nullptr;
  }
  return result;
}

std::vector<std::unique_ptr<TRecoveryFolder>> TRecoveryFolder::ClaimAbandoned(const QString& root) {
  std::vector<std::unique_ptr<TRecoveryFolder>> claimed;
  const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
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
    QFile origin(OriginPath(snapshot.Slot));
    if (origin.open(QIODevice::ReadOnly)) {
      // An origin that cannot be read leaves the window untitled: nothing of the work is lost.
      snapshot.FileName = QJsonDocument::fromJson(origin.readAll()).object()["file"].toString();
    }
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
  if (!MakePrivateFolder(damaged)) return {};
  const QString target = QDir(damaged).filePath(QFileInfo(Folder).fileName() + "-" +
                                                QFileInfo(snapshot.DesignPath).fileName());
  QFile::remove(target);
  if (!QFile::rename(snapshot.DesignPath, target)) return {};
  QFile::remove(OriginPath(snapshot.Slot));
  return target;
}

void TRecoveryFolder::RemoveAll() {
  QDir(Folder).removeRecursively();
  WrittenOrigins.clear();
  if (Lock) Lock->unlock();
}
