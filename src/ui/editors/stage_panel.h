#pragma once

#include <QFrame>
#include <QString>

#include "ui/editors/click_label.h"

class TPaintBox;
class TTrackBar;
class TPlotPanel;

// Captions of one stage panel: its two inputs (padded with blanks to end in "%") and the
// name of its output, which the plot panel shows behind the plot.
struct TStageCaptions {
  QString FirstInput;
  QString SecondInput;
  QString Output;
};

// One stage of a model editor's chain: two input captions with their values and track bars,
// the plot on its panel, and the stage's crisp output. Controls are named after the stage
// number (Input11Label, Input12TrackBar, PaintBox1, Output1ValueLabel for stage 1).
class TStagePanel : public QFrame {
  Q_OBJECT

 public:
  TStagePanel(int stage, const TStageCaptions& captions, QWidget* parent);

  int Stage() const { return StageNumber; }

  // The names of input 0 or 1 and of the output, without their padding and the "%" that ends
  // them; the value an input's track bar shows, and both set as their track bars would.
  QString InputName(int input) const;
  QString OutputName() const;
  int Input(int input) const;
  void SetInputs(int first, int second);

  TClickLabel* InputLabel[2] = {};
  TClickLabel* InputValueLabel[2] = {};
  TTrackBar* InputTrackBar[2] = {};
  TPlotPanel* PlotPanel = nullptr;
  TPaintBox* PaintBox = nullptr;
  TClickLabel* OutputValueLabel = nullptr;

 private:
  int StageNumber;
};
