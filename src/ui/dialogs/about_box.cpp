/*
 * Builds a modal box of fixed size entirely in its constructor: a raised panel carries the icon,
 * the name and the texts, and a button below it closes the box. Positions of the panel's children
 * count from the panel's corner, not from the dialog's.
 */
#include "ui/dialogs/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "ui/dialogs/spaced_lines_label.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/widget_style.h"
#include "version/version.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About");
  UseFixedDialogFrame(this);
  setModal(true);
  // The places below are worked out for this size: the panel spans 8 to 232, leaving 8 pixels on
  // either side.
  setFixedSize(240, 203);
  SetWidgetFont(this, TFontSpec{"MS Sans Serif", 8, clBlack, false, false});

  auto* panel = new QFrame(this);
  panel->setGeometry(8, 8, 224, 153);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  SetWidgetColour(panel, clInfoBk());

  ProgramIcon = new QLabel(panel);
  ProgramIcon->setGeometry(10, 10, 32, 32);
  QPixmap icon(":/glyphs/Quorlane.bmp");
  if (!icon.isNull()) {
    // The colour of the bottom left pixel counts as background and becomes transparent wherever it
    // occurs. A bitmap that did not load has no such pixel, hence the check; the label then stays
    // empty.
    icon.setMask(icon.createMaskFromColor(icon.toImage().pixelColor(0, icon.height() - 1)));
    ProgramIcon->setPixmap(icon);
  }

  ProductName =
      MakeLabel(panel, "Quorlane", 56, 10, 150, 26, TFontSpec{"Arial", 16, clMaroon, true, false});
  QFont nameFont = ProductName->font();
  // A pixel size replaces the point size of 16 given above, so the height does not vary with the
  // screen's resolution.
  nameFont.setPixelSize(21);  // a character height of 21 pixels
  ProductName->setFont(nameFont);

  Version = MakeLabel(panel, QString("Version ") + QuorlaneVersion(), 56, 36, 150, 13,
                      TFontSpec{"MS Sans Serif", 8, clSilver});

  Comments = new TSpacedLinesLabel(
      "             a simulation environment for                           "
      "intelligent data self-organization            in distributed information systems",
      panel);
  Comments->setGeometry(8, 60, 208, 48);
  SetWidgetFont(Comments, TFontSpec{"MS Sans Serif", 8, clNavy});

  Copyright = MakeLabel(panel, "Quorlane desktop edition for Qt 6", 8, 118, 208, 26,
                        TFontSpec{"MS Sans Serif", 8, clGray});
  Copyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  OKButton = new QPushButton("OK", this);
  OKButton->setGeometry(82, 168, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
