/*
 * Builds one stage of the chain at fixed pixel positions, with an input above the plot, another
 * below it and the crisp output at the right. Small helpers give the two inputs matching labels
 * and bars. No signals are connected here, so the value labels and the output read "0" until the
 * panel's user writes to them. Input values are read from the track bars, and names are recovered
 * from the displayed captions.
 */
#include "ui/editors/stage_panel.h"

#include "ui/editors/caption_label.h"
#include "ui/editors/plot_panel.h"
#include "ui/toolkit/font_fallback.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/track_bar.h"
#include "ui/toolkit/widget_style.h"

namespace {

// Joins the parts without a separator: "Input", stage 1 and "1Label" give "Input11Label".
QString Name(const char* prefix, int stage, const char* suffix) {
  return QString::fromLatin1(prefix) + QString::number(stage) + QString::fromLatin1(suffix);
}

TClickLabel* MakeValueLabel(QWidget* parent, const QString& name, int x, int y) {
  auto* label = new TClickLabel(parent);
  label->setObjectName(name);
  label->setGeometry(x, y, 21, 13);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setText(QStringLiteral("0"));
  SetWidgetFont(label, TFontSpec{});
  return label;
}

TClickLabel* MakeCaptionLabel(QWidget* parent, const QString& name, int y, const QString& caption,
                              TColour colour) {
  auto* label = new TCaptionLabel(parent);
  label->setObjectName(name);
  label->setGeometry(12, y, 209, 13);
  label->setText(caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetWidgetColour(label, cl3DLight());
  TFontSpec font;
  font.Colour = colour;
  SetWidgetFont(label, font);
  return label;
}

TTrackBar* MakeTrackBar(QWidget* parent, const QString& name, int y, bool ticks) {
  auto* bar = new TTrackBar(parent, 0, 100, 10, 1, ticks);
  bar->setObjectName(name);
  bar->setGeometry(4, y, 225, 25);
  return bar;
}

}  // namespace

TStagePanel::TStagePanel(int stage, const TStageCaptions& captions, QWidget* parent)
    : QFrame(parent), StageNumber(stage) {
  setObjectName(Name("Panel", stage, ""));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  resize(253, 201);
  SetWidgetColour(this, clBtnFace());

  InputLabel[0] =
      MakeCaptionLabel(this, Name("Input", stage, "1Label"), 8, captions.FirstInput, clGreen);
  // This label covers x 182 to 203, on top of the caption, which runs from 12 to 221. It has to be
  // created after the caption, because later siblings are stacked above earlier ones.
  InputValueLabel[0] = MakeValueLabel(this, Name("Input", stage, "1ValueLabel"), 182, 8);
  InputTrackBar[0] = MakeTrackBar(this, Name("Input", stage, "1TrackBar"), 20, true);

  PlotPanel = new TPlotPanel(this);
  // The plot panels are named Panel11, Panel21, Panel13 and Panel14.
  PlotPanel->setObjectName(stage <= 2 ? Name("Panel", stage, "1") : Name("Panel1", stage, ""));
  PlotPanel->setGeometry(13, 47, 208, 109);
  SetWidgetColour(PlotPanel, cl3DLight());
  PlotPanel->SetCaption(captions.Output);

  // A child of the plot panel, so its position is relative to that panel and it is drawn over the
  // caption. It ends at 205 by 107 within 208 by 109, which leaves the 2-pixel frame uncovered.
  PaintBox = new TPaintBox(PlotPanel);
  PaintBox->setObjectName(Name("PaintBox", stage, ""));
  PaintBox->setGeometry(4, 3, 201, 104);
  // The plot fills nothing: the panel's colour and caption show through.
  PaintBox->setAutoFillBackground(false);

  // Starts exactly where the plot panel ends: 47 + 109 = 156. Moving or resizing the plot means
  // moving the second input as well.
  InputTrackBar[1] = MakeTrackBar(this, Name("Input", stage, "2TrackBar"), 156, false);
  InputLabel[1] =
      MakeCaptionLabel(this, Name("Input", stage, "2Label"), 180, captions.SecondInput, clTeal);
  InputValueLabel[1] = MakeValueLabel(this, Name("Input", stage, "2ValueLabel"), 182, 180);

  OutputValueLabel = new TClickLabel(this);
  OutputValueLabel->setObjectName(Name("Output", stage, "ValueLabel"));
  const int outputTop = stage == 2 ? 96 : stage == 4 ? 94 : 92;
  OutputValueLabel->setGeometry(218, outputTop, 31, 16);
  OutputValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  OutputValueLabel->setText(QStringLiteral("0"));
  SetWidgetColour(OutputValueLabel, clInfoBk());
  TFontSpec outputFont;
  outputFont.Size = 10;
  outputFont.Bold = true;
  outputFont.Colour = clRed;
  SetWidgetFont(OutputValueLabel, outputFont);

  // The later stages show values computed by the chain: their bars only display.
  if (stage >= 3) {
    InputTrackBar[0]->setEnabled(false);
    InputTrackBar[1]->setEnabled(false);
  }
}

namespace {

// A caption without its padding and the "%" that ends it.
QString BareName(QString caption) {
  // Blanks after the "%" would hide it from the test, so they go first. The final simplified()
  // removes the padding that stood before the sign: "Local Demand     %" becomes "Local Demand".
  caption = caption.trimmed();
  if (caption.endsWith(QLatin1Char('%'))) caption.chop(1);
  return caption.simplified();
}

}  // namespace

// The index must be 0 or 1; it is not checked here or in Input().
QString TStagePanel::InputName(int input) const {
  return BareName(InputLabel[input]->text());
}

QString TStagePanel::OutputName() const {
  return BareName(PlotPanel->Caption());
}

int TStagePanel::Input(int input) const {
  return InputTrackBar[input]->value();
}

// The bars are set one after the other, so code that reacts to the first change still finds the
// second bar at its old value.
void TStagePanel::SetInputs(int first, int second) {
  InputTrackBar[0]->SetPosition(first);
  InputTrackBar[1]->SetPosition(second);
}
