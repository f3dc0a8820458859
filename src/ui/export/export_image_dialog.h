#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include "ui/export/figure_file.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks where to export a figure and how large: a file name (its suffix, .svg or .png, chooses
// the format; "Browse..." opens a save dialog) and the width and height in pixels, which start
// at twice the figure's size on screen and keep its proportions while "Keep proportions" is on.
class TExportImageDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MaximumSide = 10000;

  TExportImageDialog(const QString& caption, QSize native, QWidget* parent);

  QString FileName() const;
  void SetFileName(const QString& fileName);
  QSize ImageSize() const;
  void SetImageSize(QSize size);

  QLineEdit* FileNameEdit = nullptr;
  QPushButton* BrowseButton = nullptr;
  QSpinBox* WidthSpinBox = nullptr;
  QSpinBox* HeightSpinBox = nullptr;
  QPushButton* OkButton = nullptr;

 private:
  void Browse();
  void WidthChanged(int width);
  void HeightChanged(int height);

  QSize Native;
  bool KeepProportions = true;
  bool Adjusting = false;
};

// The whole export of a figure: the dialog, then the file, written atomically; a failure is
// reported in one message box naming the file. Returns whether a file was written. `draw`
// paints the figure laid out at `native` size.
bool ExportFigure(QWidget* parent, const QString& caption, QSize native,
                  const TFigureDrawing& draw);
