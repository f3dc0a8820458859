#pragma once

#include <QDialog>
#include <functional>

#include "simulation/network_edits.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TLinkDialog;
class TNode;
class TScrollBar;
class TShape;
class TUpDown;

// The "Node" dialog: shows one node's id, processors, capacities and utilizations, lets the
// user change the processors and the two capacities, queue new fragments (made on OK) and
// add links at once. Created once and reused; the caller sets Node and shows it modally.
class TNodeDialog : public QDialog {
  Q_OBJECT

 public:
  // The link dialog is the program's one link dialog, used by the add-link button.
  TNodeDialog(TLinkDialog& linkDialog, QWidget* parent = nullptr);

  TNode* Node = nullptr;
  int NewFragmentCount = 0;
  // Runs after the dialog changed the network: when OK applied, and when the add-link button
  // made a link. The caller refreshes its window's model and views there.
  std::function<void()> OnNetworkChanged;

  QLabel* IdLabel;
  QLineEdit* IdEdit;
  QLabel* NumberOfProcessorsLabel;
  QLineEdit* NumberOfProcessorsEdit;
  TUpDown* NumberOfProcessorsUpDown;
  QLabel* FragmentsLabel;
  QLabel* FragmentsCountLabel;
  QPushButton* AddNewFragmentBitBtn;
  QLabel* LinksLabel;
  QLabel* LinksCountLabel;
  QPushButton* AddNewLinkBitBtn;
  QLabel* ProcessorLabel;
  QLabel* ProcessorCapacityLabel;
  TScrollBar* ProcessorCapacityScrollBar;
  QLabel* ProcessorCapacityPositionLabel;
  QLabel* ProcessorUtilizationLabel;
  TShape* ProcessorUtilizationShape;
  QLabel* ProcessorUtilizationPositionLabel;
  QLabel* StorageLabel;
  QLabel* StorageCapacityLabel;
  TScrollBar* StorageCapacityScrollBar;
  QLabel* StorageCapacityPositionLabel;
  QLabel* StorageUtilizationLabel;
  TShape* StorageUtilizationShape;
  QLabel* StorageUtilizationPositionLabel;
  QPushButton* OkBitBtn;
  QPushButton* CancelBitBtn;

  void FormShow();
  void NumberOfProcessorsUpDownClick();
  void ProcessorCapacityScrollBarChange();
  void StorageCapacityScrollBarChange();
  void AddNewFragmentBitBtnClick();
  // The add-fragment button is enabled while the queue has room, with a hint why not when a
  // design's bounds end it.
  void ShowFragmentRoom(const TFragmentRoom& room);
  void AddNewLinkBitBtnClick();
  void OkBitBtnClick();
  void ShowProcessorUtilization(int u);
  void ShowStorageUtilization(int u);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TLinkDialog& LinkDialog;
};
