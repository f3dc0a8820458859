#pragma once

#include <QDialog>
#include <array>

#include "simulation/frequencies.h"
#include "ui/dialogs/settings_row.h"

class QPushButton;

// "Setup Frequencies": how often each self-organization operation is attempted, in percent,
// one row a frequency in TFrequency order. No operation may be attempted more often than
// self-organization cycles occur, so each operation's bar is held at or below the
// self-organization bar whenever it changes. The caller shows a window's frequencies
// (ShowFrequencies), shows the dialog modally and reads them back after OK (Frequencies).
class TFrequenciesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFrequenciesDialog(QWidget* parent = nullptr);

  // A frequency's row: its caption, its value and its bar.
  const TSettingsRow& Row(TFrequency which) const { return Rows[static_cast<std::size_t>(which)]; }
  TScrollBar* Bar(TFrequency which) const { return Row(which).Bar; }
  QPushButton* OkBitBtn;
  QPushButton* CancelBitBtn;

  // Moves the bars to these six in order, the self-organization bar first (so each operation
  // bar is held to the new self-organization bar), then brings every label and bound in line,
  // as a bar whose position did not change ran no handler.
  void ShowFrequencies(const TFrequencies& frequencies);
  // The six as the bars show them.
  TFrequencies Frequencies() const;

  // Brings every row's label, and every operation bar's bound, in line with the bars.
  void FormCreate();
  // A bar's change: its label shows its position; an operation bar above the
  // self-organization bar is first lowered to it.
  void BarChange(TFrequency which);

 private:
  std::array<TSettingsRow, FrequencyCount> Rows{};
};
