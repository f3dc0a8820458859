#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class TChildForm;
class TMainForm;
class TRecoveryFolder;

// Keeps the unsaved work of every network window in the instance's recovery folder, so a crash
// loses at most one interval of it: every interval each window with unsaved changes is written
// there (never over the window's own file); the snapshot of a window goes as soon as the window
// is saved or closed, and the whole folder on a clean exit (Finish).
class TAutosave : public QObject {
  Q_OBJECT

 public:
  static constexpr int DefaultInterval = 60 * 1000;  // milliseconds

  TAutosave(TMainForm& mainForm, std::unique_ptr<TRecoveryFolder> folder,
            int interval = DefaultInterval);
  ~TAutosave() override;

  TRecoveryFolder& Folder() { return *Recovery; }
  int Interval() const { return Timer.interval(); }

  // One pass now: snapshots of the changed windows written, those of unchanged ones removed.
  // Returns whether every changed window was written.
  bool SaveNow();
  // The program ends cleanly: nothing is left to recover.
  void Finish();

 private:
  struct TTrackedWindow {
    QPointer<TChildForm> Window;
    int Slot = 0;
    bool HasSnapshot = false;
    QString LastProblem;
  };

  TTrackedWindow& Track(TChildForm& window);
  // The window's work is safe in its file or was dropped by the user.
  void Forget(TChildForm* window);

  TMainForm& Main;
  std::unique_ptr<TRecoveryFolder> Recovery;
  QTimer Timer;
  std::vector<TTrackedWindow> Windows;
  int NextSlot = 1;
  bool Finished = false;
};
