/*
 * Writes a recovery snapshot of every open window with unsaved changes each time a timer fires,
 * and drops it once the work is saved, closed or unchanged again. SaveNow gets each changed window
 * a slot from Track and hands its design to the recovery folder; entries go through Forget, which
 * the main form's signals also call. Finish ends this for good: it empties the folder and turns
 * later passes into no-ops.
 */
#include "ui/designs/autosave.h"

#include <QtGlobal>
#include <algorithm>

#include "ui/designs/recovery_folder.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

TAutosave::TAutosave(TMainForm& mainForm, std::unique_ptr<TRecoveryFolder> folder, int interval)
    : Main(mainForm), Recovery(std::move(folder)) {
  connect(&Main, &TMainForm::DesignSaved, this, [this](TChildForm* window) { Forget(window); });
  connect(&Main, &TMainForm::NetworkWindowGone, this,
          [this](TChildForm* window) { Forget(window); });
  Timer.setInterval(interval);
  connect(&Timer, &QTimer::timeout, this, [this] { SaveNow(); });
  Timer.start();
}

TAutosave::~TAutosave() = default;

// The reference points into Windows, so it holds only until the next Track or Forget.
TAutosave::TTrackedWindow& TAutosave::Track(TChildForm& window) {
  const auto found =
      std::find_if(Windows.begin(), Windows.end(),
                   [&](const TTrackedWindow& tracked) { return tracked.Window == &window; });
  if (found != Windows.end()) return *found;
  TTrackedWindow tracked;
  tracked.Window = &window;
  // Slots are not reused: after slot 1 is forgotten, the next window still gets 2.
  tracked.Slot = NextSlot++;
  Windows.push_back(tracked);
  return Windows.back();
}

void TAutosave::Forget(TChildForm* window) {
  for (auto tracked = Windows.begin(); tracked != Windows.end();) {
    // Entries whose window was destroyed read null and go too, whichever window was asked for.
    if (tracked->Window == window || tracked->Window == nullptr) {
      if (tracked->HasSnapshot && !Finished) Recovery->Remove(tracked->Slot);
      tracked = Windows.erase(tracked);
    } else {
      ++tracked;
    }
  }
}

bool TAutosave::SaveNow() {
  if (Finished) return true;
  bool complete = true;
  const std::vector<TChildForm*> open = Main.NetworkWindows();
  for (TChildForm* window : open) {
    if (!window->IsOpen()) continue;
    if (!window->HasUnsavedChanges()) {
      Forget(window);
      continue;
    }
    TTrackedWindow& tracked = Track(*window);
    const QString problem =
        Recovery->Write(tracked.Slot, window->Simulation(), window->Document.FileName());
    if (problem.isEmpty()) {
      tracked.HasSnapshot = true;
      tracked.LastProblem.clear();
      continue;
    }
    complete = false;
    // Said once per problem, not every interval; the next interval tries again.
    if (problem != tracked.LastProblem) qWarning("Autosave: %s", qUtf8Printable(problem));
    tracked.LastProblem = problem;
  }
  // Windows that went without a word (the program is shutting down) keep nothing here either.
  for (const TTrackedWindow& tracked : std::vector<TTrackedWindow>(Windows)) {
    // The loop walks a copy because Forget erases from Windows while it runs.
    const bool stillOpen = std::find(open.begin(), open.end(), tracked.Window.data()) != open.end();
    if (!stillOpen) Forget(tracked.Window);
  }
  return complete;
}

void TAutosave::Finish() {
  Timer.stop();
  Recovery->RemoveAll();
  Windows.clear();
  Finished = true;
}
