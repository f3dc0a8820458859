#include "ui/dialogs/frequencies_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <cstddef>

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

  // The rows top down in TFrequency order: caption, colours and place.
  struct TRowLook {
    const char* Caption;
    TColour Colour;
    bool Bold;
    TSettingsRowLayout Layout;
  };
  const std::array<TRowLook, FrequencyCount> looks = {{
      {"Self-Organization Frequency       %", clMaroon, true, RowAt(16, 36, 50)},
      {"Partitioning Frequency                            %", clNavy, false, RowAt(80, 96, 10)},
      {"Migration Frequency                               %", clNavy, false, RowAt(124, 140, 10)},
      {"Combining Frequency                             %", clNavy, false, RowAt(168, 184, 10)},
      {"Replication Frequency                            %", clTeal, false, RowAt(228, 244, 10)},
      {"Replica Destruction Frequency              %", clTeal, false, RowAt(272, 288, 10)},
  }};
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const TRowLook& look = looks[k];
    Rows[k] = MakeSettingsRow(this, look.Caption, look.Colour, look.Bold, look.Colour, look.Layout);
  }

  OkBitBtn = new QPushButton("OK", this);
  OkBitBtn->setGeometry(28, 328, 75, 25);
  OkBitBtn->setDefault(true);
  CancelBitBtn = new QPushButton("Cancel", this);
  CancelBitBtn->setGeometry(120, 328, 75, 25);
  CancelBitBtn->setAutoDefault(false);
  connect(OkBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const auto which = static_cast<TFrequency>(k);
    Rows[k].Bar->OnChange = [this, which] { BarChange(which); };
  }
  FormCreate();
}

void TFrequenciesDialog::FormCreate() {
  for (std::size_t k = 0; k < Rows.size(); ++k) BarChange(static_cast<TFrequency>(k));
}

void TFrequenciesDialog::BarChange(TFrequency which) {
  const TSettingsRow& row = Row(which);
  if (which != TFrequency::SelfOrganization) {
    const int bound = Bar(TFrequency::SelfOrganization)->Position();
    // Setting the position runs this handler once more, which then finds the bar in bounds.
    if (row.Bar->Position() > bound) row.Bar->SetPosition(bound);
  }
  row.Value->setText(QString::number(row.Bar->Position()));
}

void TFrequenciesDialog::ShowFrequencies(const TFrequencies& frequencies) {
  for (std::size_t k = 0; k < Rows.size(); ++k) Rows[k].Bar->SetPosition(frequencies.Values[k]);
  FormCreate();
}

TFrequencies TFrequenciesDialog::Frequencies() const {
  TFrequencies shown;
  for (std::size_t k = 0; k < Rows.size(); ++k) shown.Values[k] = Rows[k].Bar->Position();
  return shown;
}
