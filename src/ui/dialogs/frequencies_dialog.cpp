#include "ui/dialogs/frequencies_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui/dialogs/settings_row.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/widget_style.h"

namespace {

// Rows at their places in the dialog: caption at (12, top), value label at (180, top), bar
// at (12, barTop); captions 200 x 13, values 20 x 13, bars 200 x 16.
TSettingsRowLayout RowAt(int top, int barTop, int position) {
  return TSettingsRowLayout{12, top, 200, 180, 20, barTop, 200, position};
}

}  // namespace

TFrequenciesDialog::TFrequenciesDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Setup Frequencies");
  UseFixedDialogFrame(this);
  setModal(true);
  // The outer size is 233 x 388; the client area is that less the frame and caption.
  setFixedSize(225, 361);
  SetWidgetFont(this, TFontSpec{"MS Sans Serif", 8, clBlack, false, false});

  MakeBevel(this, 4, 8, 217, 53);
  MakeBevel(this, 4, 72, 217, 137);
  MakeBevel(this, 4, 220, 217, 93);

  TSettingsRow row = MakeSettingsRow(this, "Self-Organization Frequency       %", clMaroon, true,
                                     clMaroon, RowAt(16, 36, 50));
  SelfOrganizationFrequencyLabel = row.Caption;
  SelfOrganizationFrequencyValueLabel = row.Value;
  SelfOrganizationFrequencyScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Partitioning Frequency                            %", clNavy, false,
                        clNavy, RowAt(80, 96, 10));
  PartitioningFrequencyLabel = row.Caption;
  PartitioningFrequencyValueLabel = row.Value;
  PartitioningFrequencyScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Migration Frequency                               %", clNavy, false,
                        clNavy, RowAt(124, 140, 10));
  MigrationFrequencyLabel = row.Caption;
  MigrationFrequencyValueLabel = row.Value;
  MigrationFrequencyScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Combining Frequency                             %", clNavy, false,
                        clNavy, RowAt(168, 184, 10));
  CombiningFrequencyLabel = row.Caption;
  CombiningFrequencyValueLabel = row.Value;
  CombiningFrequencyScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Replication Frequency                            %", clTeal, false,
                        clTeal, RowAt(228, 244, 10));
  ReplicationFrequencyLabel = row.Caption;
  ReplicationFrequencyValueLabel = row.Value;
  ReplicationFrequencyScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Replica Destruction Frequency              %", clTeal, false, clTeal,
                        RowAt(272, 288, 10));
  DestructionFrequencyLabel = row.Caption;
  DestructionFrequencyValueLabel = row.Value;
  DestructionFrequencyScrollBar = row.Bar;

  OkBitBtn = new QPushButton("OK", this);
  OkBitBtn->setGeometry(28, 328, 75, 25);
  OkBitBtn->setDefault(true);
  CancelBitBtn = new QPushButton("Cancel", this);
  CancelBitBtn->setGeometry(120, 328, 75, 25);
  CancelBitBtn->setAutoDefault(false);
  connect(OkBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  SelfOrganizationFrequencyScrollBar->OnChange = [this] {
    SelfOrganizationFrequencyScrollBarChange();
  };
  PartitioningFrequencyScrollBar->OnChange = [this] { PartitioningFrequencyScrollBarChange(); };
  MigrationFrequencyScrollBar->OnChange = [this] { MigrationFrequencyScrollBarChange(); };
  CombiningFrequencyScrollBar->OnChange = [this] { CombiningFrequencyScrollBarChange(); };
  ReplicationFrequencyScrollBar->OnChange = [this] { ReplicationFrequencyScrollBarChange(); };
  DestructionFrequencyScrollBar->OnChange = [this] { DestructionFrequencyScrollBarChange(); };
  FormCreate();
}

void TFrequenciesDialog::FormCreate() {
  SelfOrganizationFrequencyScrollBarChange();
  PartitioningFrequencyScrollBarChange();
  MigrationFrequencyScrollBarChange();
  CombiningFrequencyScrollBarChange();
  ReplicationFrequencyScrollBarChange();
  DestructionFrequencyScrollBarChange();
}

void TFrequenciesDialog::SelfOrganizationFrequencyScrollBarChange() {
  SelfOrganizationFrequencyValueLabel->setText(
      QString::number(SelfOrganizationFrequencyScrollBar->Position()));
}

void TFrequenciesDialog::BoundedChange(TScrollBar* bar, QLabel* valueLabel) {
  const int bound = SelfOrganizationFrequencyScrollBar->Position();
  // Setting the position runs this handler once more, which then finds the bar in bounds.
  if (bar->Position() > bound) bar->SetPosition(bound);
  valueLabel->setText(QString::number(bar->Position()));
}

void TFrequenciesDialog::PartitioningFrequencyScrollBarChange() {
  BoundedChange(PartitioningFrequencyScrollBar, PartitioningFrequencyValueLabel);
}

void TFrequenciesDialog::MigrationFrequencyScrollBarChange() {
  BoundedChange(MigrationFrequencyScrollBar, MigrationFrequencyValueLabel);
}

void TFrequenciesDialog::CombiningFrequencyScrollBarChange() {
  BoundedChange(CombiningFrequencyScrollBar, CombiningFrequencyValueLabel);
}

void TFrequenciesDialog::ReplicationFrequencyScrollBarChange() {
  BoundedChange(ReplicationFrequencyScrollBar, ReplicationFrequencyValueLabel);
}

void TFrequenciesDialog::DestructionFrequencyScrollBarChange() {
  BoundedChange(DestructionFrequencyScrollBar, DestructionFrequencyValueLabel);
}
