// The control surface of a model editor's stage: its values are the stage's own evaluation at
// the editor's operators, it follows the editor's inputs and edits, it shows each rule's
// firing degree, it changes nothing the model stores, and it exports as SVG and PNG.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "decisions/decision_stage.h"
#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "design/writer.h"
#include "fuzzy/no_value.h"
#include "simulation/simulation.h"
#include "ui/editors/control_surface.h"
#include "ui/editors/control_surface_form.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/plot_panel.h"
#include "ui/editors/replication_form.h"
#include "ui/editors/rule_panel.h"
#include "ui/editors/stage_panel.h"
#include "ui/editors_form_controls.h"
#include "ui/editors_world.h"
#include "ui/export/export_image_dialog.h"
#include "ui/support/modal_answerer.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/toolkit/track_bar.h"

namespace {

// The stage's crisp output at one pair of inputs, evaluated by the model's own stage code.
double StageValue(TFuzzyController& controller, int first, int second, const TFuzzyOperators& c) {
  std::unique_ptr<TFuzzySet> composed;
  return EvaluateStage(controller, first, second, c, composed);
}

// The design of a simulation whose network is the given one, as text.
std::string DesignOf(TSimulationSettings& settings, TRandom& random,
                     std::unique_ptr<TNetwork>& network) {
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.Network = std::move(network);
  std::string text = TDesignWriter::ToText(simulation);
  network = std::move(simulation.Network);
  return text;
}

// Answers the next export dialog with a file name and a width; the height follows.
void AnswerExport(const QString& fileName, int width) {
  TModalAnswerer::AnswerNextModal([fileName, width](QWidget& widget) {
    auto* dialog = qobject_cast<TExportImageDialog*>(&widget);
    if (dialog == nullptr) return;
    dialog->SetFileName(fileName);
    dialog->WidthSpinBox->setValue(width);
    dialog->accept();
  });
}

// Answers the next export dialog with a file name, and the message box that follows it,
// keeping its text; the export dialog then comes back with the name, and is cancelled.
void AnswerExportWithMessage(const QString& fileName, QString& message) {
  TModalAnswerer::AnswerNextModal([fileName, &message](QWidget& widget) {
    auto* dialog = qobject_cast<TExportImageDialog*>(&widget);
    if (dialog == nullptr) return;
    dialog->SetFileName(fileName);
    TModalAnswerer::AnswerNextModal([fileName, &message](QWidget& box) {
      if (auto* warning = qobject_cast<QMessageBox*>(&box)) {
        message = warning->text();
        TModalAnswerer::AnswerNextModal([fileName, &message](QWidget& again) {
          auto* retry = qobject_cast<TExportImageDialog*>(&again);
          if (retry == nullptr || retry->FileName() != fileName) message = "not asked again";
          again.close();
        });
        warning->accept();
      }
    });
    dialog->accept();
  });
}

}  // namespace

class EditorsControlSurfaceTest : public QObject {
  Q_OBJECT

 private slots:
  void SurfaceIsTheStageEvaluationAtEveryPoint() {
    TEditorsWorld world;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    TFuzzyOperators choices = InitialOperatorChoices();
    choices.Aggregation = 0;
    choices.Defuzzification = 0;
    for (TFuzzyController* controller :
         {model.AttractionController.get(), model.RepulsionController.get(),
          model.ForceController.get()}) {
      const TControlSurface surface = ComputeControlSurface(*controller, choices);
      QCOMPARE(static_cast<int>(surface.Values.size()), 101 * 101);
      int varied = 0;
      for (const auto& [first, second] : std::vector<std::pair<int, int>>{
               {0, 0}, {100, 100}, {0, 100}, {100, 0}, {37, 61}, {50, 50}, {99, 1}}) {
        const double expected = StageValue(*controller, first, second, choices);
        QCOMPARE(surface.At(first, second), expected);
        if (expected != surface.At(0, 0)) ++varied;
      }
      // The surface is a surface: the output changes over the inputs.
      QVERIFY(varied > 0);
    }
  }

  void FiringDegreesFollowTheInputs() {
    TEditorsWorld world;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    TFuzzyController& stage = *model.AttractionController;
    // Both inputs at 0: only rules whose two terms are Low fire fully; none with a High term.
    std::vector<double> degrees = RuleFiringDegrees(stage, 0, 0, 0);
    QCOMPARE(static_cast<int>(degrees.size()), 9);
    QCOMPARE(degrees[0], 1.0);
    for (int k : {2, 5, 6, 7, 8}) QCOMPARE(degrees[k], 0.0);
    // Both at 100: the High & High rule fires fully and Low & Low not at all.
    degrees = RuleFiringDegrees(stage, 100, 100, 0);
    QCOMPARE(degrees[8], 1.0);
    QCOMPARE(degrees[0], 0.0);
  }

  void ComputingTheSurfaceChangesNothingTheModelStores() {
    TEditorsWorld world;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    const std::string before = DesignOf(world.Settings, world.Random, world.Network);
    ComputeControlSurface(*model.ForceController, InitialOperatorChoices());
    RuleFiringDegrees(*model.ForceController, 30, 70, 4);
    QCOMPARE(DesignOf(world.Settings, world.Random, world.Network), before);
  }

  void ColourMapDrawsEveryCellAndMarksThePoint() {
    TControlSurface surface;
    surface.Values.assign(101 * 101, 0.0);
    surface.Values[60 * 101 + 30] = 100.0;
    TRecordingCanvas canvas;
    PaintControlSurface(canvas, surface, 10, 20, 3, 30, 60);
    const auto fills = canvas.CallsOf(TCanvasCall::TKind::FillRect);
    QCOMPARE(static_cast<int>(fills.size()), 101 * 101);
    // Input 2 grows upwards: the cell (30, 60) is 40 rows below the top.
    const TColour top = SurfaceColour(100.0, 0.0, 100.0);
    int found = 0;
    for (const TCanvasCall& fill : fills) {
      if (fill.BrushColour == top) {
        QCOMPARE(fill.X1, 10 + 30 * 3);
        QCOMPARE(fill.Y1, 20 + 40 * 3);
        ++found;
      }
    }
    QCOMPARE(found, 1);
    QVERIFY(SurfaceColour(0.0, 0.0, 100.0) != top);
    QCOMPARE(SurfaceColour(NoValue, 0.0, 100.0), SurfaceColour(NoValue, 0.0, 1.0));
    // The marker's ring is centred on that cell.
    const auto rings = canvas.CallsOf(TCanvasCall::TKind::Ellipse);
    QVERIFY(!rings.empty());
    QCOMPARE((rings.back().X1 + rings.back().X2) / 2, 10 + 30 * 3 + 1);
    QCOMPARE((rings.back().Y1 + rings.back().Y2) / 2, 20 + 40 * 3 + 1);
  }

  void SurfaceWindowFollowsTheEditor() {
    TEditorsWorld world;
    TFragment& fragment = world.FragmentAt(0, 0);
    TMigrationForm form;
    form.Bind(MigrationModel(fragment), world.Network.get());
    form.RefreshFromModel();
    const QSize clientSize = Child<QWidget>(form, "ClientArea")->size();
    const QPoint panelAt = form.StagePanel(3)->pos();

    // The View menu opens the stage whose plot was clicked last.
    QTest::mouseClick(form.StagePanel(2)->PaintBox, Qt::LeftButton);
    QCOMPARE(form.SelectedStage(), 2);
    form.ControlSurfaceItem->trigger();
    TControlSurfaceForm* surface = form.ControlSurface();
    QVERIFY(surface != nullptr && surface->isVisible());
    QCOMPARE(surface->Stage(), 2);
    QCOMPARE(surface->windowTitle(), QString("Control Surface: Local Repulsion"));
    // The editor keeps its layout.
    QCOMPARE(Child<QWidget>(form, "ClientArea")->size(), clientSize);
    QCOMPARE(form.StagePanel(3)->pos(), panelAt);

    // Its inputs are the editor's: moving a track bar moves the marked point.
    form.ShowControlSurface(1);
    form.StagePanel(1)->InputTrackBar[0]->SetPosition(37);
    form.StagePanel(1)->InputTrackBar[1]->SetPosition(61);
    QCOMPARE(surface->FirstInput(), 37.0);
    QCOMPARE(surface->SecondInput(), 61.0);
    QVERIFY(surface->PointLabel->text().startsWith("Remote Demand = 37,  Local Demand = 61"));
    // At the editor's operators: the point's value is the stage result the editor shows.
    TFuzzyController& attraction = *MigrationModel(fragment)->AttractionController;
    QCOMPARE(surface->Surface().At(37, 61), StageValue(attraction, 37, 61, form.Choices()));
    QCOMPARE(static_cast<int>(surface->FiringDegrees().size()), 9);

    // A rule edit is redrawn at once: High & Low -> Low changes the surface where it fires.
    const double before = surface->Surface().At(100, 0);
    QComboBox* highLow = form.RulePanel(1)->ComboBoxes[6];
    QCOMPARE(highLow->currentIndex(), 2);
    highLow->setCurrentIndex(0);
    emit highLow->activated(0);
    QVERIFY(surface->Surface().At(100, 0) != before);
    QCOMPARE(surface->Surface().At(100, 0), StageValue(attraction, 100, 0, form.Choices()));

    // An operator choice too.
    const TControlSurface atProduct = surface->Surface();
    form.ChooseOperator(0, Aggregation::Zadeh);
    QVERIFY(surface->Surface().Values != atProduct.Values);

    // Letting go of the model closes it.
    form.LetGoOfModel();
    QVERIFY(!surface->isVisible());
  }

  void ReplicationEditorHasItsOwnStages() {
    TEditorsWorld world;
    TReplicationForm form;
    form.Bind(ReplicationModel(world.FragmentAt(1, 0)), world.Network.get());
    form.RefreshFromModel();
    form.ShowControlSurface(2);
    QCOMPARE(form.ControlSurface()->windowTitle(), QString("Control Surface: Dampening Force"));
    QCOMPARE(form.StagePanel(2)->InputName(0), QString("Update Level"));
    QCOMPARE(form.StagePanel(2)->InputName(1), QString("Availability"));
    form.ShowControlSurface(3);
    QCOMPARE(form.StagePanel(3)->InputName(0), QString("Attraction Force"));
    QCOMPARE(form.ControlSurface()->StageComboBox->currentIndex(), 2);
  }

  void PlotsAndSurfaceExportAsSvgAndPng() {
    TEditorsWorld world;
    TMigrationForm form;
    form.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    form.RefreshFromModel();
    form.show();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    const QString plot = folder.filePath("plot.png");
    AnswerExport(plot, 416);
    form.ExportPlot(1);
    QImage image(plot);
    QCOMPARE(image.size(),
             QSize(416, form.PlotFigureSize().height() * 416 / form.PlotFigureSize().width()));

    const QString chain = folder.filePath("chain.svg");
    AnswerExport(chain, 1516);
    form.ExportStagesItem->trigger();
    QSvgRenderer stages(chain);
    QVERIFY(stages.isValid());
    QCOMPARE(stages.viewBox(), QRect(0, 0, 1516, 426 * 2));

    form.ShowControlSurface(3);
    TControlSurfaceForm& surface = *form.ControlSurface();
    const QString map = folder.filePath("surface.svg");
    AnswerExport(map, surface.FigureSize().width());
    surface.ExportClick();
    QSvgRenderer rendered(map);
    QVERIFY(rendered.isValid());
    QCOMPARE(rendered.viewBox(), QRect(QPoint(0, 0), surface.FigureSize()));
    const QString mapPng = folder.filePath("surface.png");
    AnswerExport(mapPng, surface.FigureSize().width());
    surface.ExportClick();
    QImage picture(mapPng);
    QCOMPARE(picture.size(), surface.FigureSize());
    // The map's top-right cell, at the output's top colour or below, is not the white ground.
    QVERIFY(picture.pixelColor(TControlSurfaceForm::MapLeft + 2, TControlSurfaceForm::MapTop + 2) !=
            QColor(Qt::white));
  }

  // The blue output name shows behind each plot; an exported plot, however large, draws its
  // curves whole, has axes, and shows the output's terms on white.
  void PlotsShowTheirCaptionAndExportWhole() {
    TEditorsWorld world;
    TMigrationForm form;
    form.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    form.RefreshFromModel();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.StagePanel(1)->InputTrackBar[0]->setValue(70);
    const auto count = [](const QImage& image, QRect area, QColor colour) {
      int found = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) found += image.pixelColor(x, y) == colour;
      }
      return found;
    };
    // The last plot draws its curve in black: whatever is blue there is the caption.
    const QImage fourth = form.StagePanel(4)->PlotPanel->grab().toImage();
    int caption = 0;
    for (int y = 0; y < fourth.height(); ++y) {
      for (int x = 0; x < fourth.width(); ++x) {
        const QColor c = fourth.pixelColor(x, y);
        caption += c.blue() > 150 && c.red() < 120 && c.green() < 120;
      }
    }
    QVERIFY2(caption > 30, qPrintable(QString::number(caption)));

    QTemporaryDir folder;
    const QString plot = folder.filePath("large.png");
    const int width = 1200;
    AnswerExport(plot, width);
    form.ExportPlot(1);
    const QImage image(plot);
    QCOMPARE(image.width(), width);
    const double scale = double(width) / form.PlotFigureSize().width();
    // The plot itself, 201 x 104, where its paint box lies in the figure.
    const QPoint box = form.StagePanel(1)->PaintBox->pos() + QPoint(30, 8);
    const QRect area(int((box.x() + 1) * scale), int(box.y() * scale) - 3, int(199 * scale),
                     int(104 * scale) + 6);
    // The composed result in blue runs without a gap from its first column to its last.
    std::vector<bool> blue;
    for (int x = area.left(); x <= area.right(); ++x) {
      bool found = false;
      for (int y = area.top(); y <= area.bottom() && !found; ++y) {
        const QColor c = image.pixelColor(x, y);
        // (where the red marker of the crisp result stands on the curve, it covers it)
        found = (c.blue() - c.red() > 50 && c.blue() - c.green() > 50) ||
                (c.red() - c.blue() > 100 && c.red() - c.green() > 100);
      }
      blue.push_back(found);
    }
    const auto first = std::find(blue.begin(), blue.end(), true);
    const auto last = std::find(blue.rbegin(), blue.rend(), true).base();
    QVERIFY(last - first > 200);
    QVERIFY2(std::find(first, last, false) == last,
             qPrintable(QString::number(std::find(first, last, false) - first)));
    // The output's terms in grey inside the plot, and the axes in grey below and left of it.
    QVERIFY(count(image, area, QColor(128, 128, 128)) > 100);
    const QRect below(area.left(), int((box.y() + 106) * scale), area.width(), int(12 * scale));
    QVERIFY(count(image, below, QColor(128, 128, 128)) > 100);
    // The plot on screen still draws the output's terms in the pale colour.
    TRecordingCanvas screen;
    form.PaintPlot(1, screen);
    for (const TCanvasCall& call : screen.Calls()) QVERIFY(call.PenColour != clGray);
  }

  // Under the pointer the surface tells its value and the rules' firing degrees there; a
  // click sets the editor's inputs; the axes have a tick every 10; an export names the
  // operators and the operating point. Pointing changes nothing the editor shows.
  void SurfaceAnswersUnderThePointer() {
    TEditorsWorld world;
    TMigrationForm form;
    form.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    form.StagePanel(1)->SetInputs(30, 40);
    form.ShowControlSurface(1);
    TControlSurfaceForm& surface = *form.ControlSurface();
    const QString before = TextOf(form, "Output1ValueLabel");
    const std::vector<double> atOperatingPoint = surface.FiringDegrees();
    const int cell = TControlSurfaceForm::Cell;
    const int x = TControlSurfaceForm::MapLeft + 80 * cell + 1;
    const int y = TControlSurfaceForm::MapTop + (100 - 90) * cell + 1;
    surface.PointAt(x, y);
    QVERIFY(surface.IsPointing());
    const QString value = QString::number(surface.Surface().At(80, 90), 'f', 2);
    QVERIFY2(surface.PointerLabel->text() ==
                 "Under the pointer: Remote Demand = 80,  Local Demand = 90:  "
                 "Remote Attraction = " +
                     value,
             qPrintable(surface.PointerLabel->text()));
    const QSize windowSize = surface.size();
    TRecordingCanvas rules;
    surface.RulesPaintBox->PaintOn(rules);
    QVERIFY(rules.FindText("Rule firing degrees under the pointer") != nullptr);
    QVERIFY(rules.FindText("Remote Demand = 80,  Local Demand = 90") != nullptr);
    QCOMPARE(TextOf(form, "Output1ValueLabel"), before);
    QCOMPARE(surface.FiringDegrees(), atOperatingPoint);
    surface.PointAt(0, 0);  // off the map
    QVERIFY(!surface.IsPointing());
    QVERIFY(surface.PointerLabel->text().isEmpty());
    QCOMPARE(surface.size(), windowSize);

    // Ticks every 10 on both axes, in grey, besides the labelled ones.
    TRecordingCanvas map;
    surface.MapPaintBox->PaintOn(map);
    int greyTicks = 0;
    for (const TCanvasCall& line : map.CallsOf(TCanvasCall::TKind::LineTo)) {
      greyTicks += line.PenColour == clGray;
    }
    QCOMPARE(greyTicks, 16);

    // The export names what it shows.
    QCOMPARE(surface.FigureSize().height(),
             TControlSurfaceForm::MapHeight + TControlSurfaceForm::FooterHeight);
    const QString footer = surface.FigureFooter();
    QVERIFY2(footer.contains("Operators: Product, Truncate, Strong, BoundSum, NearEdge.") &&
                 footer.contains("Operating point: Remote Demand = 30, Local Demand = 40;"),
             qPrintable(footer));

    // A click on the map sets the editor's inputs of the stage.
    surface.ClickAt(x, y);
    QCOMPARE(form.StagePanel(1)->InputTrackBar[0]->value(), 80);
    QCOMPARE(form.StagePanel(1)->InputTrackBar[1]->value(), 90);
    QCOMPARE(surface.FirstInput(), 80.0);
    // The third stage's inputs come from the first two: a click there sets nothing.
    form.ShowControlSurface(3);
    const int force = form.StagePanel(3)->InputTrackBar[0]->value();
    surface.ClickAt(TControlSurfaceForm::MapLeft + 5 * cell, y);
    QCOMPARE(form.StagePanel(3)->InputTrackBar[0]->value(), force);
  }

  void FailedExportSaysWhyInOneMessage() {
    TEditorsWorld world;
    TMigrationForm form;
    form.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    form.RefreshFromModel();
    form.show();
    QTemporaryDir folder;
    const QString missing = folder.filePath("no-such-folder/plot.svg");
    QString message;
    AnswerExportWithMessage(missing, message);
    form.ExportPlot(2);
    QVERIFY2(message.startsWith("Cannot export to \"" + missing + "\": "), qPrintable(message));
    QVERIFY(!QFile::exists(missing));

    // A name that is neither .svg nor .png is refused the same way.
    const QString other = folder.filePath("plot.bmp");
    AnswerExportWithMessage(other, message);
    form.ExportPlot(1);
    QCOMPARE(message, "Cannot export to \"" + other + "\": the name must end in .svg or .png.");
    QVERIFY(!QFile::exists(other));
  }
};

QTEST_MAIN(EditorsControlSurfaceTest)
#include "editors_control_surface_test.moc"
