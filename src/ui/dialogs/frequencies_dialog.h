#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TScrollBar;

// "Setup Frequencies": how often each self-organization operation is attempted, in percent.
// No operation may be attempted more often than self-organization cycles occur, so each
// operation's bar is held at or below the self-organization bar whenever it changes. The
// caller loads the six positions (self-organization first), shows the dialog modally and
// reads them back after OK.
class TFrequenciesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFrequenciesDialog(QWidget* parent = nullptr);

  QLabel* SelfOrganizationFrequencyLabel;
  QLabel* SelfOrganizationFrequencyValueLabel;
  TScrollBar* SelfOrganizationFrequencyScrollBar;
  QLabel* PartitioningFrequencyLabel;
  QLabel* PartitioningFrequencyValueLabel;
  TScrollBar* PartitioningFrequencyScrollBar;
  QLabel* MigrationFrequencyLabel;
  QLabel* MigrationFrequencyValueLabel;
  TScrollBar* MigrationFrequencyScrollBar;
  QLabel* CombiningFrequencyLabel;
  QLabel* CombiningFrequencyValueLabel;
  TScrollBar* CombiningFrequencyScrollBar;
  QLabel* ReplicationFrequencyLabel;
  QLabel* ReplicationFrequencyValueLabel;
  TScrollBar* ReplicationFrequencyScrollBar;
  QLabel* DestructionFrequencyLabel;
  QLabel* DestructionFrequencyValueLabel;
  TScrollBar* DestructionFrequencyScrollBar;
  QPushButton* OkBitBtn;
  QPushButton* CancelBitBtn;

  void FormCreate();
  void SelfOrganizationFrequencyScrollBarChange();
  void PartitioningFrequencyScrollBarChange();
  void MigrationFrequencyScrollBarChange();
  void CombiningFrequencyScrollBarChange();
  void ReplicationFrequencyScrollBarChange();
  void DestructionFrequencyScrollBarChange();

 private:
  void BoundedChange(TScrollBar* bar, QLabel* valueLabel);
};
