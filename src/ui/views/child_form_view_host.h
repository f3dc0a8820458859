/*
 * Passes the views' requests on to one network window: repaints and sizes go to its panels,
 * dialogs and menus to its host, and edit gestures to its undo history. The window is held by
 * reference and must outlive this object.
 */
#pragma once

#include "ui/views/view_host.h"

class TChildForm;

// The views' window services on a real network window: its main window's status panels and
// dialogs, its panels' labels, group boxes and paint boxes, and its per-node track bars.
class TChildFormViewHost : public TViewHost {
 public:
  explicit TChildFormViewHost(TChildForm& window);

  TViewPalette Palette() const override;
  // Ignored while another window is the active one; with no active window the text is shown.
  void SetStatusText(int panel, const std::string& text) override;
  void UpdateMenuItems() override;
  void SetNetworkCaption(const std::string& caption) override;
  void SetNetworkGroupBoxHeight(int height) override;
  int NetworkViewLeft() const override;
  int NetworkViewTop() const override;
  int NetworkViewWidth() const override;
  int NetworkViewHeight() const override;
  int FragmentsViewWidth() const override;
  int FragmentsViewHeight() const override;
  void SetFragmentsCursor(TCursorShape shape) override;
  void RepaintNetworkView() override;
  void RepaintFragmentsView() override;
  void RepaintClustersView() override;
  void DrawOverNetworkView(const std::function<void(Canvas&)>& draw) override;
  void DrawOverFragmentsView(const std::function<void(Canvas&)>& draw) override;
  void DrawOverClustersView(const std::function<void(Canvas&)>& draw) override;
  void EditNode(TNode& node) override;
  void EditLink(TLink& link) override;
  void EditMigrationModel(TFragment& fragment) override;
  void EditReplicationModel(TFragment& fragment) override;
  void ShowClusterMessage(const std::string& text) override;
  // The slot counts from 0, while the window's demand display counts from 1; a slot out of range
  // is ignored.
  void ShowNodeBars(int slot, int demand, int updateLevel) override;
  // A pair that is already hidden with both positions at 0 is skipped.
  void HideNodeBars() override;
  void ToggleClustersPanel() override;
  void BeginEditGesture() override;
  void EndEditGesture(const std::string& text) override;
  void CancelEditGesture() override;

 private:
  TChildForm& Window;
};
