#pragma once

#include <QFrame>
#include <QString>

// The sunken frame behind a stage plot: it shows the stage output's name centred in
// blue, and the plot, which fills nothing, is drawn over it.
class TPlotPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TPlotPanel(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  QString Caption() const { return CaptionText; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString CaptionText;
};
