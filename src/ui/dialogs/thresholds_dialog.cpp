/*
 * Builds a fixed-size dialog of five percentage rows and keeps each row's value label in step with
 * its scroll bar. The constructor lays out the rows through MakeSettingsRow, stores the widgets it
 * returns in the public members, and then hooks each bar's OnChange to a handler that copies the
 * bar's position into the label. The positions live in the bars alone, and OK and Cancel do no
 * more than end the dialog with accept or reject.
 */
#include "ui/dialogs/thresholds_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui/dialogs/settings_row.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/widget_style.h"

namespace {

// Captions at (14, top), value labels 15 x 13 at (168, top), bars 181 x 16 at (14, barTop).
TSettingsRowLayout RowAt(int top, int barTop, int captionWidth, int position) {
  // The values fill TSettingsRowLayout by position, so they must follow the order of its fields.
  return TSettingsRowLayout{14, top, captionWidth, 168, 15, barTop, 181, position};
}

void ShowPosition(QLabel* label, const TScrollBar* bar) {
  label->setText(QString::number(bar->Position()));
}

}  // namespace

TThresholdsDialog::TThresholdsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Setup Thresholds");
  UseFixedDialogFrame(this);
  setModal(true);
  setFixedSize(209, 320);
  SetWidgetFont(this, TFontSpec{"MS Sans Serif", 8, clBlack, false, false});

  // The first bevel spans y 8 to 157 and holds three rows, the last bar ending at 144; the second
  // spans 168 to 265 and holds two, ending at 256.
  MakeBevel(this, 4, 8, 201, 149);
  MakeBevel(this, 4, 168, 201, 97);

  // The blanks before "%" are not drawn: the caption paints the trimmed words and sets "%" at 168
  // + 15 + 2 = 185 across the dialog, just right of the value.
  TSettingsRow row = MakeSettingsRow(this, "Partitioning Threshold                       %", clNavy,
                                     false, clNavy, RowAt(14, 32, 179, 50));
  PartitioningThresholdLabel = row.Caption;
  PartitioningThresholdValueLabel = row.Value;
  PartitioningThresholdScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Migration Threshold                          %", clNavy, false,
                        clNavy, RowAt(62, 80, 179, 50));
  MigrationThresholdLabel = row.Caption;
  MigrationThresholdValueLabel = row.Value;
  MigrationThresholdScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Combining Threshold                        %", clNavy, false, clNavy,
                        RowAt(110, 128, 179, 50));
  CombiningThresholdLabel = row.Caption;
  CombiningThresholdValueLabel = row.Value;
  CombiningThresholdScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Replication Threshold                       %", clTeal, false,
                        clTeal, RowAt(174, 192, 180, 50));
  ReplicationThresholdLabel = row.Caption;
  ReplicationThresholdValueLabel = row.Value;
  ReplicationThresholdScrollBar = row.Bar;

  row = MakeSettingsRow(this, "Replica Destruction Threshold         %", clTeal, false, clTeal,
                        RowAt(222, 240, 178, 25));
  DestructionThresholdLabel = row.Caption;
  DestructionThresholdValueLabel = row.Value;
  DestructionThresholdScrollBar = row.Bar;

  OkBitBtn = new QPushButton("OK", this);
  OkBitBtn->setGeometry(15, 284, 75, 25);
  OkBitBtn->setDefault(true);
  CancelBitBtn = new QPushButton("Cancel", this);
  CancelBitBtn->setGeometry(115, 284, 75, 25);
  // Without this, Enter would press Cancel while Cancel has the focus; now it goes to the default
  // button, OK.
  CancelBitBtn->setAutoDefault(false);
  connect(OkBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  // MakeSettingsRow has already written the starting positions into the value labels, so these
  // handlers serve later changes.
  PartitioningThresholdScrollBar->OnChange = [this] { PartitioningThresholdScrollBarChange(); };
  MigrationThresholdScrollBar->OnChange = [this] { MigrationThresholdScrollBarChange(); };
  CombiningThresholdScrollBar->OnChange = [this] { CombiningThresholdScrollBarChange(); };
  ReplicationThresholdScrollBar->OnChange = [this] { ReplicationThresholdScrollBarChange(); };
  DestructionThresholdScrollBar->OnChange = [this] { DestructionThresholdScrollBarChange(); };
}

void TThresholdsDialog::PartitioningThresholdScrollBarChange() {
  ShowPosition(PartitioningThresholdValueLabel, PartitioningThresholdScrollBar);
}

void TThresholdsDialog::MigrationThresholdScrollBarChange() {
  ShowPosition(MigrationThresholdValueLabel, MigrationThresholdScrollBar);
}

void TThresholdsDialog::CombiningThresholdScrollBarChange() {
  ShowPosition(CombiningThresholdValueLabel, CombiningThresholdScrollBar);
}

void TThresholdsDialog::ReplicationThresholdScrollBarChange() {
  ShowPosition(ReplicationThresholdValueLabel, ReplicationThresholdScrollBar);
}

void TThresholdsDialog::DestructionThresholdScrollBarChange() {
  ShowPosition(DestructionThresholdValueLabel, DestructionThresholdScrollBar);
}
