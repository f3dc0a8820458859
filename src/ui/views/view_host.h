#pragma once

#include <functional>
#include <string>

#include "ui/toolkit/canvas.h"
#include "ui/toolkit/mouse_input.h"
#include "ui/views/view_colours.h"
#include "ui/views/view_mouse_state.h"

class TNode;
class TLink;
class TFragment;

// What the three interactive views need from the network window that holds them: its status
// panels, captions, repaints, dialogs, cursor and per-node track bars, and the gesture state
// the views share. The window implements it; tests implement it with a recording fake.
class TViewHost {
 public:
  virtual ~TViewHost() = default;

  virtual TViewPalette Palette() const = 0;

  // Main window's status panels 0 ("Nodes = "), 1 ("Links = ") and 2 (the selection).
  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual void UpdateMenuItems() = 0;

  // Network view: its header caption, the height of its group box and the part of its
  // picture in view (a picture larger than the view scrolls): nodes are dragged within it.
  virtual void SetNetworkCaption(const std::string& caption) = 0;
  virtual void SetNetworkGroupBoxHeight(int height) = 0;
  virtual int NetworkViewLeft() const { return 0; }
  virtual int NetworkViewTop() const { return 0; }
  virtual int NetworkViewWidth() const = 0;
  virtual int NetworkViewHeight() const = 0;

  // Fragments view's paint box size and cursor.
  virtual int FragmentsViewWidth() const = 0;
  virtual int FragmentsViewHeight() const = 0;
  virtual void SetFragmentsCursor(TCursorShape shape) = 0;

  // Full redraws of the three views from the model.
  virtual void RepaintNetworkView() = 0;
  virtual void RepaintFragmentsView() = 0;
  virtual void RepaintClustersView() = 0;
  // Transient details drawn over a view's current picture until its next repaint.
  virtual void DrawOverNetworkView(const std::function<void(Canvas&)>& draw) = 0;
  virtual void DrawOverFragmentsView(const std::function<void(Canvas&)>& draw) = 0;
  virtual void DrawOverClustersView(const std::function<void(Canvas&)>& draw) = 0;

  // The modal node and link dialogs (an existing link keeps its ends).
  virtual void EditNode(TNode& node) = 0;
  virtual void EditLink(TLink& link) = 0;
  // The modal fuzzy-model editors on a fragment's own migration and replication models.
  virtual void EditMigrationModel(TFragment& fragment) = 0;
  virtual void EditReplicationModel(TFragment& fragment) = 0;
  // The modal message box captioned "Cluster" with an OK button.
  virtual void ShowClusterMessage(const std::string& text) = 0;

  // Per-node track bars of slot 0..8: shown with the given positions without running their
  // change handlers (display only), or all eighteen hidden and set to 0.
  virtual void ShowNodeBars(int slot, int demand, int updateLevel) = 0;
  virtual void HideNodeBars() = 0;
  // Shows the clusters panel when hidden, hides it when shown.
  virtual void ToggleClustersPanel() = 0;

  // The window's undo history around a pointer gesture that may edit the model: the state is
  // kept at the press, and recorded as one edit named `text` when the gesture ends as one (a
  // drag that moved something, a drop). Hosts without a history ignore them.
  virtual void BeginEditGesture() {}
  virtual void EndEditGesture(const std::string& /*text*/) {}
  virtual void CancelEditGesture() {}

  // The gesture state of the window's three views; one per window, as the host is.
  TViewMouseState& MouseState() { return Mouse; }
  const TViewMouseState& MouseState() const { return Mouse; }

 private:
  TViewMouseState Mouse;
};
