#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "model/fragment_decisions.h"

class QWidget;
class TChildForm;
class TFragment;
class TLink;
class TNode;

// What a network window and its views ask of the main window that holds them, handed to the
// window when it is made, so that the window knows nothing of the main window's commands: the
// parent of its messages, the factory its networks' decision models come from, and the main
// window's answers to what happens in the window. The main window sets every hook.
struct TNetworkWindowHost {
  QWidget* MessageParent = nullptr;
  std::shared_ptr<const TDecisionModelFactory> DecisionModels;

  // The window's menus, tool bar and status follow a change (its history, a tick, an edit).
  std::function<void()> MenusChanged;
  // The window's tick stopped its run.
  std::function<void(TChildForm& window)> RunStopped;
  // An operation key pressed in the window; true when the main window took it.
  std::function<bool(char key)> KeyPressed;
  // Asked before the window closes (unsaved changes); false keeps it open.
  std::function<bool(TChildForm& window)> MayClose;
  // The window has closed, or is being destroyed (then while it is still a whole window).
  std::function<void(TChildForm* window)> Closed;

  // For the views: the active network window (null for none), a text for one of the main
  // window's status panels, the node and link dialogs and the model editors.
  std::function<TChildForm*()> ActiveWindow;
  std::function<void(int panel, const QString& text)> ShowStatus;
  std::function<void(TChildForm& window, TNode& node)> OpenNodeDialog;
  std::function<void(TChildForm& window, TLink& link)> OpenLinkDialog;
  std::function<void(TFragment& fragment)> OpenMigrationEditor;
  std::function<void(TFragment& fragment)> OpenReplicationEditor;
};
