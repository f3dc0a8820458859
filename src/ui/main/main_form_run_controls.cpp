// The main window's run controls: the run toggle, the four mode toggles, the five operation
// switches and the three program-wide level track bars.
#include <QAction>
#include <QLabel>

#include "model/settings.h"
#include "simulation/simulation.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/run_control_hints.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/track_bar.h"

// Turns clicks on the run controls into changes of the active window's simulation or of
// ProgramSettings, then lets UpdateMenuItems redraw the controls from the state that results. The
// run and mode toggles keep their state in the button's hint: a handler compares the hint, swaps
// hint, glyph and down state, and passes the matching value to the active window. The operation
// switches hold no state here; their handlers invert a flag in the simulation and leave the button
// to the refresh. Self-organization and the three levels are stored in ProgramSettings, from which
// CreateNetworkWindow builds new windows, so they can change with no window active.
void TMainForm::RunStartItemClick() {
  if (LastNetworkWindow == nullptr) return;
  TChildForm* window = ActiveNetworkWindow();
  if (RunStartSpeedButton->Hint() == StopHint) {
    RunStartSpeedButton->SetHint(RunHint);
    RunStartSpeedButton->LoadGlyph(Glyph("Run.bmp"));
    RunStartSpeedButton->SetDown(false);
    if (window != nullptr) window->Simulation().StopRun();
  } else if (RunStartSpeedButton->Hint() == RunHint) {
    RunStartSpeedButton->SetHint(StopHint);
    RunStartSpeedButton->LoadGlyph(Glyph("Stop.bmp"));
    RunStartSpeedButton->SetDown(true);
    if (window != nullptr) {
      // Running is not an edit: the model moves on by itself, so its history ends here.
      window->Undo->Clear();
      window->Simulation().StartRun();
    }
  }
  // The refresh has the last word on the button: ShowRunState sets it from IsRunning(), or to the
  // run state when no window is active. A click that swapped the hint to StopHint without a
  // running simulation behind it is therefore turned back here.
  UpdateMenuItems();
}

void TMainForm::AutomaticStopOf(TChildForm&) {
  // The tick has stopped its own window; the menu refresh brings the run button in line with
  // the active window, whichever window stopped.
  UpdateMenuItems();
}

void TMainForm::SingleFragmentSpeedButtonClick() {
  if (LastNetworkWindow == nullptr) return;
  TChildForm* window = ActiveNetworkWindow();
  // The hint names the mode in force and the menu item the mode a click leads to. With
  // SingleFragmentHint showing, a click sets SingleFragment to false, the hint becomes
  // MultiFragmentHint and the item offers "Single &Fragment". ShowModeState follows the same
  // convention, so the two must be changed together.
  if (SingleFragmentSpeedButton->Hint() == SingleFragmentHint) {
    RunSingleFragmentItem->setText("Single &Fragment");
    SingleFragmentSpeedButton->SetHint(MultiFragmentHint);
    SingleFragmentSpeedButton->SetDown(true);
    SingleFragmentSpeedButton->LoadGlyph(Glyph("Fragments.bmp"));
    if (window != nullptr) window->Simulation().SingleFragment = false;
  } else if (SingleFragmentSpeedButton->Hint() == MultiFragmentHint) {
    RunSingleFragmentItem->setText("Multi &Fragment");
    SingleFragmentSpeedButton->SetHint(SingleFragmentHint);
    SingleFragmentSpeedButton->SetDown(false);
    SingleFragmentSpeedButton->LoadGlyph(Glyph("Fragment.bmp"));
    if (window != nullptr) window->Simulation().SingleFragment = true;
  }
  UpdateMenuItems();
}

void TMainForm::DemandsSpeedButtonClick() {
  if (LastNetworkWindow == nullptr) return;
  TChildForm* window = ActiveNetworkWindow();
  if (DemandsSpeedButton->Hint() == ManualDemandsHint) {
    RunDemandsItem->setText("Manual &Demands");
    DemandsSpeedButton->SetHint(AutoDemandsHint);
    DemandsSpeedButton->SetDown(true);
    DemandsSpeedButton->LoadGlyph(Glyph("Auto.bmp"));
    // The value is set outright rather than inverted, so the simulation ends up in the mode the
    // button now shows even if the two differed before the click.
    if (window != nullptr) window->Simulation().AutoDemands = true;
  } else if (DemandsSpeedButton->Hint() == AutoDemandsHint) {
    RunDemandsItem->setText("Auto &Demands");
    DemandsSpeedButton->SetHint(ManualDemandsHint);
    DemandsSpeedButton->SetDown(false);
    DemandsSpeedButton->LoadGlyph(Glyph("Manual.bmp"));
    if (window != nullptr) window->Simulation().AutoDemands = false;
  }
  UpdateMenuItems();
}

void TMainForm::SameClusterDemandsSpeedButtonClick() {
  if (LastNetworkWindow == nullptr) return;
  TChildForm* window = ActiveNetworkWindow();
  if (window != nullptr) {
    // Here the flag is inverted whatever the hint says, and the button is swapped separately
    // below. If the two disagree, ShowModeState corrects the button from the flag during the final
    // refresh.
    window->Simulation().SameClusterDemands = !window->Simulation().SameClusterDemands;
  }
  if (SameClusterDemandsSpeedButton->Hint() == SameDemandsHint) {
    SameClusterDemandsSpeedButton->SetDown(true);
    RunSameClusterDemandsItem->setText("Same &Cluster Demands");
    SameClusterDemandsSpeedButton->SetHint(DifferentDemandsHint);
    SameClusterDemandsSpeedButton->LoadGlyph(Glyph("DifferentDemands.bmp"));
  } else if (SameClusterDemandsSpeedButton->Hint() == DifferentDemandsHint) {
    SameClusterDemandsSpeedButton->SetDown(false);
    RunSameClusterDemandsItem->setText("Different &Cluster Demands");
    SameClusterDemandsSpeedButton->SetHint(SameDemandsHint);
    SameClusterDemandsSpeedButton->LoadGlyph(Glyph("SameDemands.bmp"));
  }
  UpdateMenuItems();
}

void TMainForm::soSpeedButtonClick() {
  if (LastNetworkWindow == nullptr) return;
  TChildForm* window = ActiveNetworkWindow();
  // This hint names the action a click performs, not the state in force: EnableHint means
  // self-organization is off now. ShowModeState leaves this button alone, so it keeps showing the
  // program-wide setting when another window is activated.
  if (soSpeedButton->Hint() == EnableHint) {
    RunSelfOrganizationItem->setText("Disable &Self-Organization");
    soSpeedButton->SetHint(DisableHint);
    soSpeedButton->SetDown(true);
    ProgramSettings.SelfOrganizationEnabled = true;
    soSpeedButton->LoadGlyph(Glyph("soEnabled.bmp"));
    if (window != nullptr) {
      // The switch changes every fragment outside the history, which then cannot go back.
      window->Undo->Clear();
      window->Simulation().EnableSelfOrganization();
    }
  } else if (soSpeedButton->Hint() == DisableHint) {
    RunSelfOrganizationItem->setText("Enable &Self-Organization");
    soSpeedButton->SetHint(EnableHint);
    soSpeedButton->SetDown(false);
    ProgramSettings.SelfOrganizationEnabled = false;
    soSpeedButton->LoadGlyph(Glyph("soDisabled.bmp"));
    if (window != nullptr) {
      window->Undo->Clear();
      window->Simulation().DisableSelfOrganization();
    }
  }
  UpdateMenuItems();
}

void TMainForm::ShowProgramSettings() {
  // The copy is taken before any track bar moves because their handlers write into
  // ProgramSettings. Writing the whole copy back afterwards replaces whatever they stored on the
  // way.
  const TSimulationSettings settings = ProgramSettings;
  // Moving the track bars runs their change handlers, which store the same values again.
  ReplicationLevelTrackBar->SetPosition(settings.ReplicationLevel);
  UpdateRatioTrackBar->SetPosition(settings.UpdateRatio);
  ReplicaSynchronizationTrackBar->SetPosition(settings.ReplicaSynchronization);
  ProgramSettings = settings;
  // The toggle changes only when it shows the other state, as a click would change it.
  const bool enabled = settings.SelfOrganizationEnabled;
  // Only the control is brought in line here. Unlike a click, this neither clears a window's
  // history nor calls EnableSelfOrganization or DisableSelfOrganization on a simulation.
  if (enabled && soSpeedButton->Hint() == EnableHint) {
    RunSelfOrganizationItem->setText("Disable &Self-Organization");
    soSpeedButton->SetHint(DisableHint);
    soSpeedButton->SetDown(true);
    soSpeedButton->LoadGlyph(Glyph("soEnabled.bmp"));
  } else if (!enabled && soSpeedButton->Hint() == DisableHint) {
    RunSelfOrganizationItem->setText("Enable &Self-Organization");
    soSpeedButton->SetHint(EnableHint);
    soSpeedButton->SetDown(false);
    soSpeedButton->LoadGlyph(Glyph("soDisabled.bmp"));
  }
}

// The button is not touched here: ShowModeState sets it down or up from PartitioningEnabled during
// the refresh. With no active window nothing is inverted. The other four operation switches work
// the same way.
void TMainForm::PartitioningSpeedButtonClick() {
  if (TChildForm* window = ActiveNetworkWindow()) {
    window->Simulation().PartitioningEnabled = !window->Simulation().PartitioningEnabled;
  }
  UpdateMenuItems();
}

void TMainForm::MigrationSpeedButtonClick() {
  if (TChildForm* window = ActiveNetworkWindow()) {
    window->Simulation().MigrationEnabled = !window->Simulation().MigrationEnabled;
  }
  UpdateMenuItems();
}

void TMainForm::CombiningSpeedButtonClick() {
  if (TChildForm* window = ActiveNetworkWindow()) {
    window->Simulation().CombiningEnabled = !window->Simulation().CombiningEnabled;
  }
  UpdateMenuItems();
}

void TMainForm::ReplicationSpeedButtonClick() {
  if (TChildForm* window = ActiveNetworkWindow()) {
    window->Simulation().ReplicationEnabled = !window->Simulation().ReplicationEnabled;
  }
  UpdateMenuItems();
}

void TMainForm::DestructionSpeedButtonClick() {
  if (TChildForm* window = ActiveNetworkWindow()) {
    window->Simulation().DestructionEnabled = !window->Simulation().DestructionEnabled;
  }
  UpdateMenuItems();
}

// Runs the same handler as a click and reports whether the key belongs to an operation. For 'm'
// with MigrationEnabled false, the handler makes it true, the refresh presses the button and the
// result is true. The match is on lower case, so 'M' gives false, while a matching key gives true
// even when no window is active.
bool TMainForm::OperationKey(char key) {
  TSpeedButton* button = nullptr;
  switch (key) {
    case 'c':
      CombiningSpeedButtonClick();
      button = CombiningSpeedButton;
      break;
    case 'd':
      DestructionSpeedButtonClick();
      button = DestructionSpeedButton;
      break;
    case 'm':
      MigrationSpeedButtonClick();
      button = MigrationSpeedButton;
      break;
    case 'p':
      PartitioningSpeedButtonClick();
      button = PartitioningSpeedButton;
      break;
    case 'r':
      ReplicationSpeedButtonClick();
      button = ReplicationSpeedButton;
      break;
    default:
      return false;
  }
  // The button shows the window's switch, which the handler has just inverted.
  (void)button;
  return true;
}

void TMainForm::ReplicationLevelTrackBarChange() {
  ReplicationLevelValueLabel->setText(QString::number(ReplicationLevelTrackBar->Position()));
  // The replication level goes through its setter, whereas the other two levels are assigned
  // directly; keep that call when changing this handler.
  ProgramSettings.SetReplicationLevel(ReplicationLevelTrackBar->Position());
  UpdateMenuItems();
}

void TMainForm::UpdateRatioTrackBarChange() {
  UpdateRatioValueLabel->setText(QString::number(UpdateRatioTrackBar->Position()));
  ProgramSettings.UpdateRatio = UpdateRatioTrackBar->Position();
  // The refresh matters although no window's flags changed: UpdateMenuItems also refreshes the
  // decision view when it is visible.
  UpdateMenuItems();
}

// Like the other two level handlers, this also runs when ShowProgramSettings moves the bar, so it
// must do nothing that is meant only for a user's own change.
void TMainForm::ReplicaSynchronizationTrackBarChange() {
  ReplicaSynchronizationValueLabel->setText(
      QString::number(ReplicaSynchronizationTrackBar->Position()));
  ProgramSettings.ReplicaSynchronization = ReplicaSynchronizationTrackBar->Position();
  UpdateMenuItems();
}
