#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class TSimulation;

// The recovery folder of one instance of the desktop program: <root>/<instance>/, locked by
// the lock file <root>/<instance>.lock while the instance runs. It holds, per network window
// with unsaved changes, a snapshot of the window's design ("window-N.net", a design like any
// other) and the name of the file the window belongs to ("window-N.origin"). An instance that
// ends cleanly removes its folder; one that crashed leaves the folder behind with a lock no
// running process holds (or none), which the next instance claims and offers back. The lock is
// taken before the folder exists and let go only after it is gone, so a folder without a held
// lock is always one whose instance has ended.
class TRecoveryFolder {
 public:
  static constexpr const char* DamagedFolderName = "damaged";

  struct TSnapshot {
    int Slot = 0;
    QString DesignPath;  // the snapshot's design
    QString FileName;    // the window's own file; empty for an untitled window
    QDateTime Written;   // when the snapshot was last written
  };

  // A new folder for this instance under root, locked. Root and the folder are the user's own
  // real folders (never symbolic links) that only the user may enter. Null when they cannot be
  // made so; error then says why.
  static std::unique_ptr<TRecoveryFolder> Create(const QString& root, QString& error);
  // The folders under root whose instance is gone, each now locked by this process so that no
  // other instance takes it at the same time. Folders of running instances are left alone, and
  // a root that is not the user's own private folder offers nothing.
  static std::vector<std::unique_ptr<TRecoveryFolder>> ClaimAbandoned(const QString& root);

  // Lets go of the lock; the snapshots stay for the next instance.
  ~TRecoveryFolder() = default;

  const QString& Path() const { return Folder; }
  // The snapshots in slot order; a name without a design (a write cut short) is ignored.
  std::vector<TSnapshot> Snapshots() const;

  // Writes the snapshot of a window atomically: the design goes to a temporary file in the
  // folder and replaces the old snapshot only once complete. Returns an empty text, or what
  // went wrong.
  QString Write(int slot, const TSimulation& simulation, const QString& fileName);
  void Remove(int slot);
  // Moves a snapshot that cannot be read out of the way, into <root>/damaged, so it is not
  // offered again, with the record of the file it belonged to beside it
  // ("<instance>-window-N.net" and ".origin"); returns where the design now is (empty when it
  // could not be moved, it is then left).
  QString SetAside(const TSnapshot& snapshot);
  // Removes the folder with everything in it, its lock last.
  void RemoveAll();

 private:
  TRecoveryFolder(QString root, QString folder);
  QString DesignPath(int slot) const;
  QString OriginPath(int slot) const;
  bool WriteOrigin(int slot, const QString& fileName, QString& error);

  QString Root;
  QString Folder;
  std::unique_ptr<QLockFile> Lock;
  std::map<int, QString> WrittenOrigins;  // the file names already on disk, by slot
};
