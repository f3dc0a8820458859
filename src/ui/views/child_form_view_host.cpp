#include "ui/views/child_form_view_host.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QString>

#include "ui/main/child_form.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/track_bar.h"

namespace {

// A full redraw at once, as the views expect of a repaint: whatever a handler does after it
// (a hover display, a caption) lands on top of the fresh picture.
void RepaintNow(TPaintBox& box) {
  box.Repaint();
  box.repaint();
}

// Transient details replace the previous ones: every hover display covers the whole info
// strip the previous one drew, so the new details go over the current picture instead of
// stacking without end while the pointer wanders. The picture itself is not redrawn, which
// would reset the caption and status text the hover has just written.
void DrawOver(TPaintBox& box, const std::function<void(Canvas&)>& draw) {
  box.ReplaceTransient(draw);
}

}  // namespace

TChildFormViewHost::TChildFormViewHost(TChildForm& window) : Window(window) {}

TViewPalette TChildFormViewHost::Palette() const {
  TViewPalette palette;
  palette.InfoBk = clInfoBk();
  palette.Light3D = cl3DLight();
  return palette;
}

void TChildFormViewHost::SetStatusText(int panel, const std::string& text) {
  // The status bar belongs to the active network window; a window ticking in the background
  // does not overwrite it.
  const TChildForm* active = Window.Host().ActiveWindow();
  if (active != nullptr && active != &Window) return;
  Window.Host().ShowStatus(panel, QString::fromStdString(text));
}

void TChildFormViewHost::UpdateMenuItems() {
  Window.Host().MenusChanged();
}

void TChildFormViewHost::SetNetworkCaption(const std::string& caption) {
  Window.NetworkLabel->setText(QString::fromStdString(caption));
}

void TChildFormViewHost::SetNetworkGroupBoxHeight(int height) {
  // A routing table of a large network needs a wider panel; the window makes room first.
  Window.FitLayoutToNetwork();
  QGroupBox* box = Window.NetworkGroupBox;
  if (box->height() == height) return;
  // The view fills the group box below the label, 2 pixels from its bottom edge.
  box->resize(box->width(), height);
  // Grown, the view covers the response and resource panels below it.
  box->raise();
}

int TChildFormViewHost::NetworkViewLeft() const {
  return Window.NetworkViewRect().left();
}
int TChildFormViewHost::NetworkViewTop() const {
  return Window.NetworkViewRect().top();
}
int TChildFormViewHost::NetworkViewWidth() const {
  return Window.NetworkViewRect().width();
}
int TChildFormViewHost::NetworkViewHeight() const {
  return Window.NetworkViewRect().height();
}
int TChildFormViewHost::FragmentsViewWidth() const {
  return Window.FragmentsPaintBox->width();
}
int TChildFormViewHost::FragmentsViewHeight() const {
  return Window.FragmentsPaintBox->height();
}

void TChildFormViewHost::SetFragmentsCursor(TCursorShape shape) {
  Window.FragmentsPaintBox->SetCursorShape(shape);
}

void TChildFormViewHost::RepaintNetworkView() {
  RepaintNow(*Window.NetworkPaintBox);
}
void TChildFormViewHost::RepaintFragmentsView() {
  RepaintNow(*Window.FragmentsPaintBox);
}
void TChildFormViewHost::RepaintClustersView() {
  RepaintNow(*Window.ClustersPaintBox);
}

void TChildFormViewHost::DrawOverNetworkView(const std::function<void(Canvas&)>& draw) {
  DrawOver(*Window.NetworkPaintBox, draw);
}
void TChildFormViewHost::DrawOverFragmentsView(const std::function<void(Canvas&)>& draw) {
  DrawOver(*Window.FragmentsPaintBox, draw);
}
void TChildFormViewHost::DrawOverClustersView(const std::function<void(Canvas&)>& draw) {
  DrawOver(*Window.ClustersPaintBox, draw);
}

void TChildFormViewHost::EditNode(TNode& node) {
  Window.Host().OpenNodeDialog(Window, node);
}
void TChildFormViewHost::EditLink(TLink& link) {
  Window.Host().OpenLinkDialog(Window, link);
}

void TChildFormViewHost::EditMigrationModel(TFragment& fragment) {
  Window.Host().OpenMigrationEditor(fragment);
}
void TChildFormViewHost::EditReplicationModel(TFragment& fragment) {
  Window.Host().OpenReplicationEditor(fragment);
}

void TChildFormViewHost::ShowClusterMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, "Cluster", QString::fromStdString(text), QMessageBox::Ok,
                  &Window);
  UseFixedDialogFrame(&box, false);
  box.exec();
}

void TChildFormViewHost::ShowNodeBars(int slot, int demand, int updateLevel) {
  if (slot < 0 || slot >= TChildForm::NodeSlots) return;
  Window.ShowNodeDemand(slot + 1, demand, updateLevel);
  Window.DemandTrackBars[slot]->show();
  Window.UpdateTrackBars[slot]->show();
}

void TChildFormViewHost::HideNodeBars() {
  for (int slot = 0; slot < TChildForm::NodeSlots; ++slot) {
    TTrackBar* demand = Window.DemandTrackBars[slot];
    TTrackBar* update = Window.UpdateTrackBars[slot];
    if (demand->isHidden() && update->isHidden() && demand->Position() == 0 &&
        update->Position() == 0) {
      continue;
    }
    demand->hide();
    update->hide();
    Window.ShowNodeDemand(slot + 1, 0, 0);
  }
}

void TChildFormViewHost::ToggleClustersPanel() {
  Window.ClustersGroupBox->setVisible(Window.ClustersGroupBox->isHidden());
}

void TChildFormViewHost::BeginEditGesture() {
  Window.Undo->BeginGesture();
}

void TChildFormViewHost::EndEditGesture(const std::string& text) {
  Window.Undo->EndGesture(QString::fromStdString(text));
}

void TChildFormViewHost::CancelEditGesture() {
  Window.Undo->CancelGesture();
}
