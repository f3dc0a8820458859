/*
 * Puts two export items into the File menu and carries them out on the active network window. The
 * trace command asks for a name, then hands the window's CSV to WriteFileAtomically; the graphs
 * command measures two group boxes and gives ExportFigure a callback that renders them when the
 * file is made. GraphsSize and DrawGraphs must keep the same layout, since the first sets the
 * space the second paints into. Both commands hold the window in a QPointer, because a modal
 * dialog runs its own event loop and the window can go meanwhile.
 */
#include "ui/export/export_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "ui/export/export_image_dialog.h"
#include "ui/export/figure_file.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/hint_text.h"

TExportCommands::TExportCommands(TMainForm& mainForm) : QObject(&mainForm), Main(mainForm) {
  QMenu* menu = Main.FileMenu;
  // After Print, before the separator above Exit.
  QAction* before = nullptr;
  // If Print is missing (indexOf gives -1) or is the last item, before stays null and insertAction
  // appends at the end of the menu.
  const QList<QAction*> items = menu->actions();
  const qsizetype print = items.indexOf(Main.FilePrintItem);
  if (print >= 0 && print + 1 < items.size()) before = items[print + 1];
  ExportTraceItem = new QAction(QStringLiteral("Export &Trace..."), menu);
  ExportTraceItem->setObjectName(QStringLiteral("FileExportTraceItem"));
  SetHint(ExportTraceItem, QStringLiteral("Export the current network's per-tick history as CSV"));
  ExportGraphsItem = new QAction(QStringLiteral("Export &Graphs..."), menu);
  ExportGraphsItem->setObjectName(QStringLiteral("FileExportGraphsItem"));
  SetHint(ExportGraphsItem,
          QStringLiteral("Export the current network's graphs as an SVG or PNG picture"));
  // Both are inserted before the same action, so the second lands below the first: Print, Export
  // Trace, Export Graphs.
  menu->insertAction(before, ExportTraceItem);
  menu->insertAction(before, ExportGraphsItem);
  connect(ExportTraceItem, &QAction::triggered, this, [this] { ExportTraceItemClick(); });
  connect(ExportGraphsItem, &QAction::triggered, this, [this] { ExportGraphsItemClick(); });
}

void TExportCommands::ExportTraceItemClick() {
  QPointer<TChildForm> window = Main.ActiveNetworkWindow();
  if (window == nullptr) return;
  QFileDialog dialog(&Main, QStringLiteral("Export Trace"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All Files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The window may have closed while the dialog was open.
  if (window == nullptr || !window->IsOpen()) return;
  // The CSV is taken only now, so ticks worked while the dialog was open are included.
  WriteTrace(*window, dialog.selectedFiles().constFirst());
}

bool TExportCommands::WriteTrace(TChildForm& window, const QString& fileName) {
  const std::string csv = window.Trace.Csv();
  const std::optional<QString> failure =
      WriteFileAtomically(fileName, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
  if (failure) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Export Trace"),
                    QStringLiteral("Cannot export to \"%1\": %2.").arg(fileName, *failure),
                    QMessageBox::Ok, &Main);
    UseFixedDialogFrame(&box, false);
    box.exec();
    return false;
  }
  return true;
}

QSize TExportCommands::GraphsSize(const TChildForm& window) {
  const QSize response = window.ResponseGroupBox->size();
  const QSize resource = window.ResourceGroupBox->size();
  // Stacked boxes share the wider width and add their heights: 232 x 123 above 232 x 149 gives 232
  // x 272.
  return QSize(std::max(response.width(), resource.width()), response.height() + resource.height());
}

void TExportCommands::DrawGraphs(TChildForm& window, QPainter& painter) {
  // The two panels as they are on screen, group box, header and chart, one under the other.
  const auto flags = QWidget::DrawWindowBackground | QWidget::DrawChildren;
  window.ResponseGroupBox->render(&painter, QPoint(0, 0), QRegion(), flags);
  window.ResourceGroupBox->render(&painter, QPoint(0, window.ResponseGroupBox->height()), QRegion(),
                                  flags);
}

void TExportCommands::ExportGraphsItemClick() {
  QPointer<TChildForm> window = Main.ActiveNetworkWindow();
  if (window == nullptr) return;
  // Closing any network window cancels the dialog, so the window is there when it is drawn.
  ExportFigure(&Main, QStringLiteral("Export Graphs"), GraphsSize(*window),
               [window](QPainter& painter) {
                 // The callback holds its own copy of the QPointer, which turns null if the window
                 // is destroyed.
                 if (window != nullptr) DrawGraphs(*window, painter);
               });
}
