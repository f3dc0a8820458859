// File > Export Trace... writes the network window's per-tick history in the headless runner's
// trace format, row for row what the runner writes for the same actions; File > Export
// Graphs... writes the two graphs as an SVG or PNG picture of the chosen size. Both write
// atomically and report a failure in one message.
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "simulation/simulation.h"
#include "simulation/tick_trace.h"
#include "ui/export/export_commands.h"
#include "ui/export/export_image_dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/program_fixture.h"
#include "ui/views/network_window_views.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Answers the next file dialog with a name.
void AnswerFileDialog(const QString& fileName) {
  TModalAnswerer::AnswerNextModal([fileName](QWidget& widget) {
    if (auto* dialog = qobject_cast<QFileDialog*>(&widget)) {
      dialog->selectFile(fileName);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

void AnswerExport(const QString& fileName, int width) {
  TModalAnswerer::AnswerNextModal([fileName, width](QWidget& widget) {
    if (auto* dialog = qobject_cast<TExportImageDialog*>(&widget)) {
      dialog->SetFileName(fileName);
      dialog->WidthSpinBox->setValue(width);
      dialog->accept();
    }
  });
}

}  // namespace

class ShellExportTest : public QObject {
  Q_OBJECT

 private slots:
  void ExportedTraceIsTheRunnersTrace() {
    constexpr int Ticks = 140;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString expectedPath = folder.filePath("runner.csv");
    QProcess runner;
    runner.start(QUORLANE_SIM_PATH,
                 {"--ticks", QString::number(Ticks), "--demands", "auto", "--fragments", "multi",
                  "--self-organization", "on", "--operations", "pmcrd", "--trace", expectedPath});
    QVERIFY(runner.waitForStarted());

    TProgramFixture program(InstallNetworkWindowViews);
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    window.MainTimer->stop();
    main.RunSingleFragmentItem->trigger();
    main.RunDemandsItem->trigger();
    main.RunSelfOrganizationItem->trigger();
    QTest::keyClicks(&window, "pmcrd");
    // Ticks of a window that is not running leave no row.
    window.MainTimerTimer();
    QCOMPARE(window.Trace.RowCount(), 0);
    main.RunStartItemClick();
    for (int tick = 0; tick < Ticks; ++tick) {
      window.MainTimerTimer();
      // Pressed again at once after the automatic stop, as the runner does.
      if (!window.Simulation().IsRunning()) main.RunStartItemClick();
    }
    QCOMPARE(window.Trace.RowCount(), Ticks);

    const QString exported = folder.filePath("window.csv");
    AnswerFileDialog(exported);
    main.ExportCommands->ExportTraceItem->trigger();
    if (runner.state() != QProcess::NotRunning) QVERIFY(runner.waitForFinished(600000));
    QCOMPARE(runner.exitCode(), 0);
    const QByteArray expected = ReadAll(expectedPath);
    QVERIFY(expected.startsWith(QByteArray(TSimTrace::Header) + '\n'));
    QCOMPARE(expected.count('\n'), Ticks + 1);
    QCOMPARE(ReadAll(exported), expected);
  }

  void TraceFailureSaysWhyAndWritesNothing() {
    TProgramFixture program(InstallNetworkWindowViews);
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing/trace.csv");
    QString message;
    TModalAnswerer::AnswerNextModal([&message](QWidget& box) {
      if (auto* warning = qobject_cast<QMessageBox*>(&box)) {
        message = warning->text();
        warning->accept();
      }
    });
    QVERIFY(!program.MainForm->ExportCommands->WriteTrace(program.Active(), missing));
    QVERIFY2(message.startsWith("Cannot export to \"" + missing + "\": "), qPrintable(message));
    QVERIFY(!QFile::exists(missing));
  }

  // An export is written as a design is saved: privately until it is complete, and never
  // through a link that another user planted under its name (giving a link away needs root).
  void ExportsDoNotFollowAnotherUsersLink() {
    if (::geteuid() != 0) QSKIP("needs the right to give a link to another user");
    TProgramFixture program(InstallNetworkWindowViews);
    QTemporaryDir folder;
    const QString target = folder.filePath("root-only");
    {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("root's own\n");
    }
    const QString link = folder.filePath("trace.csv");
    QVERIFY(QFile::link(target, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 4321, 4321), 0);
    QString message;
    TModalAnswerer::AnswerNextModal([&message](QWidget& box) {
      if (auto* warning = qobject_cast<QMessageBox*>(&box)) {
        message = warning->text();
        warning->accept();
      }
    });
    QVERIFY(!program.MainForm->ExportCommands->WriteTrace(program.Active(), link));
    QCOMPARE(message, "Cannot export to \"" + link +
                          "\": it is a symbolic link that another user owns; name the file it "
                          "points to.");
    QCOMPARE(ReadAll(target), QByteArray("root's own\n"));
    QVERIFY(QFileInfo(link).isSymLink());
  }

  void GraphsExportAtTheChosenSize() {
    TProgramFixture program(InstallNetworkWindowViews);
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    window.MainTimer->stop();
    main.RunDemandsItem->trigger();
    main.RunStartItemClick();
    TProgramFixture::Tick(window, 60);
    const QSize native = TExportCommands::GraphsSize(window);
    QCOMPARE(native, QSize(232, 123 + 149));
    QTemporaryDir folder;

    const QString png = folder.filePath("graphs.png");
    AnswerExport(png, 928);
    main.ExportCommands->ExportGraphsItem->trigger();
    const QImage image(png);
    QCOMPARE(image.size(), QSize(928, 272 * 4));
    // The response bars are blue, the resource bars green (scaled four times).
    int blue = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor colour = image.pixelColor(x, y);
        if (colour == QColor(0, 0, 255)) ++blue;
        if (colour == QColor(0, 128, 0)) ++green;
      }
    }
    QVERIFY(blue > 100);
    QVERIFY(green > 100);

    const QString svg = folder.filePath("graphs.svg");
    AnswerExport(svg, 464);
    main.ExportCommands->ExportGraphsItem->trigger();
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 464, 544));
    // The bars are vector lines in their colours.
    const QByteArray text = ReadAll(svg);
    QVERIFY(text.contains("stroke=\"#0000ff\""));
    QVERIFY(text.contains("stroke=\"#008000\""));
  }

  // An SVG states the width and height asked for in pixels, so viewers show exactly that size
  // (in millimetres, rounded, 1000 came out as 999 and 1200 as 1198).
  void SvgStatesTheChosenSizeInPixels() {
    TProgramFixture program(InstallNetworkWindowViews);
    QTemporaryDir folder;
    for (const int width : {1000, 1200, 777}) {
      const QString svg = folder.filePath(QString("graphs%1.svg").arg(width));
      AnswerExport(svg, width);
      program.MainForm->ExportCommands->ExportGraphsItem->trigger();
      const int height = width * (123 + 149) / 232;
      const QByteArray text = ReadAll(svg);
      const QByteArray stated =
          QString("<svg width=\"%1\" height=\"%2\"").arg(width).arg(height).toUtf8();
      QVERIFY2(text.contains(stated), text.left(300).constData());
      QCOMPARE(QSvgRenderer(svg).defaultSize(), QSize(width, height));
    }
  }

  // After a failed export the size dialog comes back with the name and size given; its file
  // label leads to the name field; Export Trace offers its file types.
  void ExportDialogsKeepWhatWasGiven() {
    TProgramFixture program(InstallNetworkWindowViews);
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing/graphs.png");
    QStringList seen;
    TModalAnswerer::AnswerNextModal([&](QWidget& widget) {
      auto* dialog = qobject_cast<TExportImageDialog*>(&widget);
      QVERIFY(dialog != nullptr);
      QLabel* label = nullptr;
      for (QLabel* candidate : dialog->findChildren<QLabel*>()) {
        if (candidate->text().startsWith("&File")) label = candidate;
      }
      QVERIFY(label != nullptr);
      QCOMPARE(label->buddy(), static_cast<QWidget*>(dialog->FileNameEdit));
      dialog->SetFileName(missing);
      dialog->WidthSpinBox->setValue(500);
      TModalAnswerer::AnswerNextModal([&](QWidget& box) {
        seen << "warning";
        qobject_cast<QMessageBox*>(&box)->accept();
        TModalAnswerer::AnswerNextModal([&](QWidget& again) {
          auto* retry = qobject_cast<TExportImageDialog*>(&again);
          QVERIFY(retry != nullptr);
          seen << retry->FileName() << QString::number(retry->ImageSize().width());
          retry->reject();
        });
      });
      dialog->accept();
    });
    QVERIFY(
        !ExportFigure(program.MainForm.get(), "Export Graphs", QSize(232, 272), [](QPainter&) {}));
    QCOMPARE(seen, QStringList({"warning", missing, "500"}));

    int fileTypes = -1;
    TModalAnswerer::AnswerNextModal([&](QWidget& widget) {
      auto* dialog = qobject_cast<QFileDialog*>(&widget);
      QVERIFY(dialog != nullptr);
      fileTypes = dialog->findChild<QComboBox*>("fileTypeCombo")->count();
      dialog->reject();
    });
    program.MainForm->ExportCommands->ExportTraceItem->trigger();
    QCOMPARE(fileTypes, 2);
  }
};

QTEST_MAIN(ShellExportTest)
#include "shell_export_test.moc"
