#pragma once

#include <QObject>
#include <QSize>

class QAction;
class QPainter;
class TChildForm;
class TMainForm;

// File > Export Trace... and File > Export Graphs... of the main window, on the active network
// window: the window's per-tick history as CSV (the headless runner's trace columns), and its
// response time and resource usage graphs, one above the other as on screen, as an SVG or PNG
// picture of a chosen size. Files are written atomically; a failure is shown in one message.
class TExportCommands : public QObject {
  Q_OBJECT

 public:
  // Adds the two items to the File menu after Print. Like the other commands on the active
  // window they do nothing without one.
  explicit TExportCommands(TMainForm& mainForm);

  QAction* ExportTraceItem = nullptr;
  QAction* ExportGraphsItem = nullptr;

  void ExportTraceItemClick();
  void ExportGraphsItemClick();

  // Writes the window's trace to fileName; a failure is shown in a message box.
  bool WriteTrace(TChildForm& window, const QString& fileName);

  // The graphs as exported: their size on screen, and the drawing of both.
  static QSize GraphsSize(const TChildForm& window);
  static void DrawGraphs(TChildForm& window, QPainter& painter);

 private:
  TMainForm& Main;
};
