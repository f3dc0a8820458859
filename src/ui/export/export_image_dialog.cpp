/*
 * Asks for a file name and a pixel size, then has the figure drawn and written. ExportFigure runs
 * one dialog in a loop until a file is written, the user cancels or the owner is gone. Inside the
 * dialog the two size boxes drive each other: a change in one sets the other from the native
 * proportions, and the shared Adjusting flag keeps that second change from coming back. The suffix
 * is settled in two places: Browse adds one where it is missing, while a typed name goes to
 * WriteFigure as it is.
 */
#include "ui/export/export_image_dialog.h"
#include "ui/toolkit/dialog_frame.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

TExportImageDialog::TExportImageDialog(const QString& caption, QSize native, QWidget* parent)
    : QDialog(parent), Native(native) {
  setWindowTitle(caption);
  UseFixedDialogFrame(this);
  setModal(true);
  auto* form = new QFormLayout;
  FileNameEdit = new QLineEdit(this);
  FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
  FileNameEdit->setMinimumWidth(260);
  BrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FileNameEdit, 1);
  fileRow->addWidget(BrowseButton);
  // The label's access key leads to the name; a row of a layout gets no buddy by itself.
  auto* fileLabel = new QLabel(QStringLiteral("&File (.svg or .png):"), this);
  fileLabel->setBuddy(FileNameEdit);
  form->addRow(fileLabel, fileRow);
  WidthSpinBox = new QSpinBox(this);
  WidthSpinBox->setObjectName(QStringLiteral("WidthSpinBox"));
  HeightSpinBox = new QSpinBox(this);
  HeightSpinBox->setObjectName(QStringLiteral("HeightSpinBox"));
  for (QSpinBox* box : {WidthSpinBox, HeightSpinBox}) {
    box->setRange(1, MaximumSide);
    box->setSuffix(QStringLiteral(" px"));
  }
  form->addRow(QStringLiteral("&Width:"), WidthSpinBox);
  form->addRow(QStringLiteral("&Height:"), HeightSpinBox);
  auto* keep = new QCheckBox(QStringLiteral("&Keep proportions"), this);
  keep->setChecked(true);
  form->addRow(QString(), keep);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // A fixed dialog: its size is the one its rows need.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Set before the signals are connected, so no handler runs yet. A native size of 232 x 272
  // starts as 464 x 544; each box clamps its value to 1 .. MaximumSide.
  SetImageSize(native * 2);
  connect(BrowseButton, &QPushButton::clicked, this, [this] { Browse(); });
  connect(keep, &QCheckBox::toggled, this, [this](bool on) { KeepProportions = on; });
  connect(WidthSpinBox, &QSpinBox::valueChanged, this, [this](int value) { WidthChanged(value); });
  connect(HeightSpinBox, &QSpinBox::valueChanged, this,
          [this](int value) { HeightChanged(value); });
  // With an empty or blank name OK does nothing and the dialog stays open.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // A name without a known suffix gets none added: the user is told below what is wrong.
    if (!FileName().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString TExportImageDialog::FileName() const {
  return FileNameEdit->text().trimmed();
}

void TExportImageDialog::SetFileName(const QString& fileName) {
  FileNameEdit->setText(fileName);
}

QSize TExportImageDialog::ImageSize() const {
  return QSize(WidthSpinBox->value(), HeightSpinBox->value());
}

void TExportImageDialog::SetImageSize(QSize size) {
  // Without the flag, setting the width would recompute the height through WidthChanged; with it
  // both values stand as given.
  Adjusting = true;
  WidthSpinBox->setValue(size.width());
  HeightSpinBox->setValue(size.height());
  Adjusting = false;
}

void TExportImageDialog::WidthChanged(int width) {
  // Adjusting means the change came from code and not from the user; the test of the native width
  // keeps the division below from dividing by zero.
  if (Adjusting || !KeepProportions || Native.width() <= 0) return;
  Adjusting = true;
  // Integer division rounds down, and max keeps at least one pixel: at 232 x 272 native, a width
  // of 500 gives 500 * 272 / 232 = 586.
  HeightSpinBox->setValue(std::max(1, width * Native.height() / Native.width()));
  Adjusting = false;
}

void TExportImageDialog::HeightChanged(int height) {
  if (Adjusting || !KeepProportions || Native.height() <= 0) return;
  Adjusting = true;
  // Worked out from Native and not from the current values, so rounding does not build up over
  // many changes.
  WidthSpinBox->setValue(std::max(1, height * Native.width() / Native.height()));
  Adjusting = false;
}

void TExportImageDialog::Browse() {
  QFileDialog dialog(this, windowTitle());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(
      {QStringLiteral("SVG Images (*.svg)"), QStringLiteral("PNG Images (*.png)")});
  // The SVG filter comes first and is the default, so only a .png name needs another selected.
  if (FigureFormatOf(FileName()) == TFigureFormat::Png) {
    dialog.selectNameFilter(QStringLiteral("PNG Images (*.png)"));
  }
  if (!FileName().isEmpty()) dialog.selectFile(FileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString chosen = dialog.selectedFiles().constFirst();
  // The selected filter decides the suffix: "plot" becomes "plot.png" under the PNG filter, and
  // "plot.txt" becomes "plot.txt.svg" under the SVG one.
  if (FigureFormatOf(chosen) == TFigureFormat::Unknown) {
    chosen += dialog.selectedNameFilter().contains(QLatin1String("png")) ? QStringLiteral(".png")
                                                                         : QStringLiteral(".svg");
  }
  SetFileName(chosen);
}

bool ExportFigure(QWidget* parent, const QString& caption, QSize native,
                  const TFigureDrawing& draw) {
  QPointer<QWidget> owner = parent;
  TExportImageDialog dialog(caption, native, parent);
  // After a failure the dialog comes back with the name and size given, to be mended.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted) return false;
    // What is drawn may have gone while the dialog was open (its window was closed).
    if (owner == nullptr) return false;
    const QString fileName = dialog.FileName();
    // A name without a known suffix fails here too, so it is reported like a write error.
    const std::optional<QString> failure = WriteFigure(fileName, dialog.ImageSize(), native, draw);
    if (!failure) return true;
    QMessageBox box(QMessageBox::Warning, caption,
                    QStringLiteral("Cannot export to \"%1\": %2.").arg(fileName, *failure),
                    QMessageBox::Ok, owner);
    UseFixedDialogFrame(&box, false);
    box.exec();
    // The message box also runs an event loop, so the owner is checked again before the dialog
    // returns.
    if (owner == nullptr) return false;
  }
}
