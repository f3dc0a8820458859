#pragma once

#include <QDialog>

#include "simulation/network_edits.h"

class QComboBox;
class QLabel;
class QPushButton;
class TLink;
class TNetwork;
class TScrollBar;
class TShape;

// The "Link" dialog: shows or chooses a link's two end nodes, its type, delay and bandwidth,
// and shows its utilization. Created once and reused; the caller sets Link (null to add a
// link), prepares the end lists and shows it modally. Editing applies on OK; adding leaves
// the link's creation to the caller.
class TLinkDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TLinkDialog(QWidget* parent = nullptr);

  TLink* Link = nullptr;
  int NodeAIndex = -1;
  int NodeBIndex = -1;

  QLabel* FromLabel;
  QComboBox* Node_a_ComboBox;
  QLabel* ToLabel;
  QComboBox* Node_b_ComboBox;
  QLabel* TypeLabel;
  QComboBox* TypeComboBox;
  QLabel* DelayLabel;
  TScrollBar* DelayScrollBar;
  QLabel* DelayPositionLabel;
  QLabel* BandwidthLabel;
  QLabel* CapacityLabel;
  TScrollBar* CapacityScrollBar;
  QLabel* CapacityPositionLabel;
  QLabel* UtilizationLabel;
  TShape* UtilizationShape;
  QLabel* UtilizationPositionLabel;
  QPushButton* OkBitBtn;
  QPushButton* CancelBitBtn;

  // Prepares the dialog for adding a link to network: no link edited, both end lists filled
  // with the node ids and nothing chosen, no type; delay 5 and capacity 50 (showing the dialog
  // then sets delay 25). With fixedNodeA >= 0 the first end is that node and cannot be changed.
  void PrepareForAdding(const TNetwork& network, int fixedNodeA = -1);
  // Prepares the dialog for editing link: both end lists disabled (showing it fills them).
  void PrepareForEditing(TLink& link);
  // The link the dialog, closed with OK after PrepareForAdding, asks for.
  TNewLink NewLink() const;

  void FormShow();
  void Node_a_ComboBoxChange();
  void Node_b_ComboBoxChange();
  void TypeComboBoxChange() {}
  void DelayScrollBarChange();
  void CapacityScrollBarChange();
  void OkBitBtnClick();
  void ShowUtilization(int u);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillEndLists(const TNetwork& network);
};
