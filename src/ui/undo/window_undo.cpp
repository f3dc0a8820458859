/*
 * Records a window's edits on a QUndoStack and replays them. An edit inside a TScope or a gesture
 * is caught by a snapshot before it and another in End, which pushes a command when the model keys
 * differ; value and model edits push a pair of functions instead. IsRecording guards both sides:
 * while the simulation runs or a replay is under way, nothing is pushed and no undo, redo or jump
 * starts. A replay sets Replaying around the stack call, so handlers it triggers add no commands.
 */
#include "ui/undo/window_undo.h"

#include <array>
#include <utility>

#include "decisions/fuzzy_decisions.h"
#include "design/decision_models.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/undo/undo_commands.h"

TWindowUndo::TWindowUndo(TSimulation& simulation, std::function<void()> restored)
    : Simulation(simulation), Restored(std::move(restored)) {
  // Each snapshot keeps a compressed design; a long history is cut from its old end.
  Commands.setUndoLimit(200);
}

bool TWindowUndo::IsRecording() const {
  // An undo or redo that runs an editor's handlers records nothing itself.
  return !Simulation.IsRunning() && !Replaying;
}

TWindowUndo::TScope::TScope(TWindowUndo& undo, const QString& text, int mergeKey)
    : Undo(undo), Outer(undo.Depth == 0) {
  if (Outer) Undo.Begin(text, mergeKey);
  ++Undo.Depth;
}

TWindowUndo::TScope::~TScope() {
  // With an inner scope Depth goes 0, 1, 2 and back; the inner one has Outer false, so End runs
  // once, when the outer scope closes.
  --Undo.Depth;
  if (Outer) Undo.End();
}

void TWindowUndo::Begin(const QString& text, int mergeKey) {
  PendingText = text;
  PendingMergeKey = mergeKey;
  PendingBefore.reset();
  // Left empty when not recording, which makes End return at once.
  if (IsRecording()) PendingBefore = TakeWindowSnapshot(Simulation);
}

void TWindowUndo::End() {
  if (!PendingBefore) return;
  TWindowSnapshot before = std::move(*PendingBefore);
  PendingBefore.reset();
  // Recording may have stopped since Begin, for instance because the simulation was started within
  // the edit.
  if (!IsRecording()) return;
  TWindowSnapshot after = TakeWindowSnapshot(Simulation);
  if (before.IsEmpty() || after.IsEmpty()) {
    // An edit that cannot be captured cannot be undone, nor can what came before it.
    Clear();
    return;
  }
  if (before.ModelKey == after.ModelKey) return;
  // Comes after the key check, so a change of selection alone leaves a waiting gesture's snapshot
  // in place.
  GestureBefore.reset();
  Commands.push(new TSnapshotCommand(PendingText, Simulation, std::move(before), std::move(after),
                                     PendingMergeKey, Restored));
}

void TWindowUndo::BeginGesture() {
  GestureBefore.reset();
  if (IsRecording()) GestureBefore = TakeWindowSnapshot(Simulation);
}

void TWindowUndo::EndGesture(const QString& text) {
  if (!GestureBefore) return;
  // Hands End the state from before the press, as if a scope had opened there; key 0 keeps the
  // command from merging.
  PendingBefore = std::move(*GestureBefore);
  GestureBefore.reset();
  PendingText = text;
  PendingMergeKey = 0;
  End();
}

void TWindowUndo::CancelGesture() {
  GestureBefore.reset();
}

void TWindowUndo::PushValueEdit(const QString& text, std::function<void()> undo,
                                std::function<void()> redo, bool displayOnly) {
  if (!IsRecording()) return;
  // The gesture's snapshot predates this edit and would take it in as part of the gesture.
  GestureBefore.reset();
  auto restored = Restored;
  Commands.push(new TValueCommand(
      text,
      [undo = std::move(undo), restored] {
        undo();
        if (restored) restored();
      },
      [redo = std::move(redo), restored] {
        redo();
        if (restored) restored();
      },
      displayOnly));
}

namespace {

// Where a fragment sits in the network: its node's index and its index there.
std::pair<int, int> PlaceOf(const TNetwork& network, const TFragment& fragment) {
  for (std::size_t n = 0; n < network.Nodes().size(); ++n) {
    const auto& fragments = network.Nodes()[n]->Fragments();
    for (std::size_t f = 0; f < fragments.size(); ++f) {
      // Compared by address, so the fragment has to belong to this network; otherwise the result
      // is -1, -1.
      if (fragments[f].get() == &fragment) return {static_cast<int>(n), static_cast<int>(f)};
    }
  }
  return {-1, -1};
}

TFragment* FragmentAt(TSimulation& simulation, std::pair<int, int> place) {
  TNetwork* network = simulation.Network.get();
  if (network == nullptr || place.first < 0 ||
      place.first >= static_cast<int>(network->Nodes().size()))
    return nullptr;
  auto& fragments = network->Nodes()[place.first]->Fragments();
  if (place.second < 0 || place.second >= static_cast<int>(fragments.size())) return nullptr;
  return fragments[place.second].get();
}

// A primary's two decision models as the design holds them.
struct TModels {
  TDesignMigrationModel Migration;
  TDesignReplicationModel Replication;
};

TModels ModelsOf(const TFragment& fragment) {
  return {TDesignDecisionModels::MigrationOf(fragment),
          TDesignDecisionModels::ReplicationOf(fragment)};
}

}  // namespace

void TWindowUndo::RecordModelEdit(const QString& text, const TFragment& fragment,
                                  const std::function<void()>& edit) {
  const bool models = MigrationModel(fragment) && ReplicationModel(fragment) && Simulation.Network;
  if (!IsRecording() || !models) {
    edit();
    return;
  }
  const std::pair<int, int> place = PlaceOf(*Simulation.Network, fragment);
  if (place.first < 0) {
    edit();
    return;
  }
  const TModels before = ModelsOf(fragment);
  edit();
  // Looked up afresh, since the edit may have replaced the network and the fragment with it.
  TFragment* edited = FragmentAt(Simulation, place);
  if (edited == nullptr || !MigrationModel(*edited) || !ReplicationModel(*edited)) return;
  const TModels after = ModelsOf(*edited);
  const auto same = [](const TModels& a, const TModels& b) {
    return TDesignDecisionModels::ToJson(a.Migration) ==
               TDesignDecisionModels::ToJson(b.Migration) &&
           TDesignDecisionModels::ToJson(a.Replication) ==
               TDesignDecisionModels::ToJson(b.Replication);
  };
  if (same(before, after)) return;
  // The functions keep the simulation and a place, not the fragment: undoing a snapshot command
  // rebuilds the network and its fragments. If the place is gone by then, apply does nothing.
  TSimulation* simulation = &Simulation;
  const auto apply = [simulation, place](const TModels& models) {
    if (TFragment* target = FragmentAt(*simulation, place)) {
      TDesignDecisionModels::Apply(*target, models.Migration, models.Replication);
    }
  };
  PushValueEdit(
      text, [apply, before] { apply(before); }, [apply, after] { apply(after); });
}

void TWindowUndo::Undo() {
  if (!IsRecording()) return;
  CancelGesture();
  Replaying = true;
  Commands.undo();
  Replaying = false;
}

void TWindowUndo::Redo() {
  if (!IsRecording()) return;
  CancelGesture();
  Replaying = true;
  Commands.redo();
  Replaying = false;
}

void TWindowUndo::JumpTo(int index) {
  // The count itself is a valid place: with 3 edits, 0 is before the first and 3 after the last.
  if (!IsRecording() || index < 0 || index > Commands.count()) return;
  CancelGesture();
  Replaying = true;
  Commands.setIndex(index);
  Replaying = false;
}

void TWindowUndo::Clear() {
  GestureBefore.reset();
  PendingBefore.reset();
  Commands.clear();
}

bool TWindowUndo::IsAtSavedState() const {
  if (Commands.isClean()) return true;
  const int clean = Commands.cleanIndex();
  // A negative index means that no place in the stack is marked as saved.
  if (clean < 0) return false;
  const int from = std::min(clean, Commands.index());
  const int to = std::max(clean, Commands.index());
  // Checks the commands between the two places in either direction: saved at 2 and now at 4, or
  // the reverse, looks at commands 2 and 3.
  for (int k = from; k < to; ++k) {
    const auto* command = dynamic_cast<const TValueCommand*>(Commands.command(k));
    if (command == nullptr || !command->IsDisplayOnly()) return false;
  }
  return true;
}
