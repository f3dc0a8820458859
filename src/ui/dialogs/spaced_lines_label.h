#pragma once

#include <QLabel>

// A label whose text uses long runs of spaces to break its lines, as the About box's comment
// does. It keeps its text as it stands and shows each part between such runs centred on a
// line of its own, so the lines break where the text means them to in any face.
class TSpacedLinesLabel : public QLabel {
  Q_OBJECT

 public:
  TSpacedLinesLabel(const QString& text, QWidget* parent);

  // The lines the label shows.
  QStringList Lines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
