#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TScrollBar;

// "Setup Thresholds": how strong each operation's recommendation must be before it is
// carried out, in percent. The caller loads the five positions, shows the dialog modally and
// reads them back after OK.
class TThresholdsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TThresholdsDialog(QWidget* parent = nullptr);

  QLabel* PartitioningThresholdLabel;
  QLabel* PartitioningThresholdValueLabel;
  TScrollBar* PartitioningThresholdScrollBar;
  QLabel* MigrationThresholdLabel;
  QLabel* MigrationThresholdValueLabel;
  TScrollBar* MigrationThresholdScrollBar;
  QLabel* CombiningThresholdLabel;
  QLabel* CombiningThresholdValueLabel;
  TScrollBar* CombiningThresholdScrollBar;
  QLabel* ReplicationThresholdLabel;
  QLabel* ReplicationThresholdValueLabel;
  TScrollBar* ReplicationThresholdScrollBar;
  QLabel* DestructionThresholdLabel;
  QLabel* DestructionThresholdValueLabel;
  TScrollBar* DestructionThresholdScrollBar;
  QPushButton* OkBitBtn;
  QPushButton* CancelBitBtn;

  void PartitioningThresholdScrollBarChange();
  void MigrationThresholdScrollBarChange();
  void CombiningThresholdScrollBarChange();
  void ReplicationThresholdScrollBarChange();
  void DestructionThresholdScrollBarChange();
};
