#include "app/experiment/chart_render.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int Width = 1200;
constexpr int Height = 680;

// Distinct colours for up to ten lines, then again from the first.
QColor LineColour(std::size_t index) {
  static const QRgb colours[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd,
                                 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};
  return QColor(colours[index % (sizeof(colours) / sizeof(colours[0]))]);
}

void HideFromLegend(QChart& chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

// The smallest distance between two different x values of the chart; 0 for a single one.
double SmallestSpacing(const TChartContent& content) {
  std::vector<double> xs;
  for (const TChartSeries& series : content.Series)
    xs.insert(xs.end(), series.X.begin(), series.X.end());
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  double spacing = 0;
  for (std::size_t k = 1; k < xs.size(); ++k) {
    spacing = k == 1 ? xs[k] - xs[k - 1] : std::min(spacing, xs[k] - xs[k - 1]);
  }
  return spacing;
}

struct TAxes {
  QAbstractAxis* X = nullptr;
  QValueAxis* Y = nullptr;
};

TAxes MakeAxes(QChart& chart, const TChartContent& content) {
  double xMin = 0;
  double xMax = 1;
  double yMin = 0;
  double yMax = 1;
  bool any = false;
  for (const TChartSeries& series : content.Series) {
    for (std::size_t k = 0; k < series.X.size(); ++k) {
      const double low = series.Low.empty() ? series.Y[k] : series.Low[k];
      const double high = series.High.empty() ? series.Y[k] : series.High[k];
      if (!any) {
        xMin = xMax = series.X[k];
        yMin = low;
        yMax = high;
        any = true;
      }
      xMin = std::min(xMin, series.X[k]);
      xMax = std::max(xMax, series.X[k]);
      yMin = std::min(yMin, low);
      yMax = std::max(yMax, high);
    }
  }
  if (yMax - yMin < 1e-9) {
    yMin -= 1;
    yMax += 1;
  }
  TAxes axes;
  auto* y = new QValueAxis;
  y->setRange(yMin, yMax);
  y->applyNiceNumbers();
  y->setLabelFormat("%g");
  y->setTitleText(QString::fromStdString(content.YTitle));
  axes.Y = y;
  if (!content.XLabels.empty()) {
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t k = 0; k < content.XLabels.size(); ++k) {
      x->append(QString::fromStdString(content.XLabels[k]), static_cast<double>(k));
    }
    x->setRange(-0.5, static_cast<double>(content.XLabels.size()) - 0.5);
    axes.X = x;
  } else {
    auto* x = new QValueAxis;
    x->setLabelFormat("%g");
    if (content.Style == TChartContent::TStyle::Bands) {
      x->setRange(xMin, std::max(xMax, xMin + 1));
      x->applyNiceNumbers();
    } else {
      // Grid lines through the setting's values when they are evenly spaced.
      const double spacing = SmallestSpacing(content);
      const double margin = spacing > 0 ? spacing * 0.4 : 0.5;
      x->setRange(xMin - margin, xMax + margin);
      if (spacing > 0) {
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(xMin);
        x->setTickInterval(spacing);
      }
    }
    axes.X = x;
  }
  axes.X->setTitleText(QString::fromStdString(content.XTitle));
  chart.addAxis(axes.X, Qt::AlignBottom);
  chart.addAxis(axes.Y, Qt::AlignLeft);
  return axes;
}

void Attach(QChart& chart, QAbstractSeries* series, const TAxes& axes) {
  chart.addSeries(series);
  series->attachAxis(axes.X);
  series->attachAxis(axes.Y);
}

void AddBands(QChart& chart, const TChartContent& content, const TAxes& axes) {
  // The bands first, so that every line lies above every band.
  for (std::size_t s = 0; s < content.Series.size(); ++s) {
    const TChartSeries& series = content.Series[s];
    if (series.Low.empty()) continue;
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (std::size_t k = 0; k < series.X.size(); ++k) {
      upper->append(series.X[k], series.High[k]);
      lower->append(series.X[k], series.Low[k]);
    }
    auto* band = new QAreaSeries(upper, lower);
    QColor fill = LineColour(s);
    fill.setAlpha(55);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    Attach(chart, band, axes);
    HideFromLegend(chart, band);
  }
  for (std::size_t s = 0; s < content.Series.size(); ++s) {
    const TChartSeries& series = content.Series[s];
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(series.Name));
    line->setPen(QPen(LineColour(s), 1.6));
    for (std::size_t k = 0; k < series.X.size(); ++k) line->append(series.X[k], series.Y[k]);
    Attach(chart, line, axes);
  }
}

void AddErrorBars(QChart& chart, const TChartContent& content, const TAxes& axes) {
  // Lines of the same x stand side by side, a little apart.
  double spacing = content.XLabels.empty() ? SmallestSpacing(content) : 1.0;
  if (spacing <= 0) spacing = 1.0;
  const double count = static_cast<double>(content.Series.size());
  const double step = spacing * std::min(0.12, 0.5 / std::max(count, 1.0));
  const double cap = spacing * 0.03;
  for (std::size_t s = 0; s < content.Series.size(); ++s) {
    const TChartSeries& series = content.Series[s];
    const double shift = (static_cast<double>(s) - (count - 1) / 2) * step;
    const QColor colour = LineColour(s);
    auto* line = new QLineSeries;
    line->setName(QString::fromStdString(series.Name));
    line->setPen(QPen(colour, 1.6));
    auto* points = new QScatterSeries;
    points->setColor(colour);
    points->setBorderColor(colour);
    points->setMarkerSize(7);
    for (std::size_t k = 0; k < series.X.size(); ++k) {
      const double x = series.X[k] + shift;
      line->append(x, series.Y[k]);
      points->append(x, series.Y[k]);
      if (series.Low.empty() || series.High[k] - series.Low[k] <= 0) continue;
      // The bar with a cap at either end, drawn as one open line.
      auto* bar = new QLineSeries;
      bar->setPen(QPen(colour, 1.2));
      bar->append(x - cap, series.Low[k]);
      bar->append(x + cap, series.Low[k]);
      bar->append(x, series.Low[k]);
      bar->append(x, series.High[k]);
      bar->append(x - cap, series.High[k]);
      bar->append(x + cap, series.High[k]);
      Attach(chart, bar, axes);
      HideFromLegend(chart, bar);
    }
    Attach(chart, line, axes);
    Attach(chart, points, axes);
    HideFromLegend(chart, points);
  }
}

void AddMarker(QChart& chart, const TChartContent& content, const TAxes& axes) {
  if (!content.MarkerX) return;
  auto* marker = new QLineSeries;
  marker->setName(QString::fromStdString(content.MarkerName));
  QPen pen(QColor(0x60, 0x60, 0x60), 1.2, Qt::DashLine);
  marker->setPen(pen);
  marker->append(*content.MarkerX, axes.Y->min());
  marker->append(*content.MarkerX, axes.Y->max());
  Attach(chart, marker, axes);
}

// The chart on a scene of its own, laid out at the picture's size.
class TChartScene {
 public:
  explicit TChartScene(const TChartContent& content) {
    Chart = new QChart;
    Chart->setAnimationOptions(QChart::NoAnimation);
    Chart->setTitle(QString::fromStdString(content.Title));
    // Lines over the ticks carry long names: they stand in a column beside the plot.
    Chart->legend()->setAlignment(content.Style == TChartContent::TStyle::Bands ? Qt::AlignRight
                                                                                : Qt::AlignBottom);
    Chart->setBackgroundRoundness(0);
    const TAxes axes = MakeAxes(*Chart, content);
    if (content.Style == TChartContent::TStyle::Bands) {
      AddBands(*Chart, content, axes);
    } else {
      AddErrorBars(*Chart, content, axes);
    }
    AddMarker(*Chart, content, axes);
    Scene.addItem(Chart);
    Chart->resize(Width, Height);
    Scene.setSceneRect(0, 0, Width, Height);
  }

  void Render(QPainter& painter) { Scene.render(&painter, QRectF(0, 0, Width, Height)); }

 private:
  QGraphicsScene Scene;  // owns the chart
  QChart* Chart = nullptr;
};

}  // namespace

std::string RenderChartSvg(const TChartContent& content) {
  TChartScene scene(content);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(Width, Height));
  generator.setViewBox(QRect(0, 0, Width, Height));
  // At the resolution browsers assume, the picture opens at its size in pixels.
  generator.setResolution(96);
  generator.setTitle(QString::fromStdString(content.Title));
  {
    QPainter painter(&generator);
    scene.Render(painter);
  }
  return buffer.data().toStdString();
}

std::string RenderChartPng(const TChartContent& content) {
  TChartScene scene(content);
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.Render(painter);
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

namespace {

// The offscreen platform's notes (no runtime folder, no display) are no concern of a program
// that only draws into files; real errors still go through.
void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "quorlane-experiment: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

struct TOffscreenCharts::TApplication {
  int Count = 1;
  char Name[20] = "quorlane-experiment";
  char* Arguments[2] = {Name, nullptr};
  QtMessageHandler Previous = nullptr;
  std::unique_ptr<QApplication> Qt;
};

TOffscreenCharts::TOffscreenCharts() {
  if (QCoreApplication::instance() != nullptr) return;
  // Charts are only ever drawn into files, also on machines without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Application = std::make_unique<TApplication>();
  Application->Previous = qInstallMessageHandler(QuietNotes);
  Application->Qt = std::make_unique<QApplication>(Application->Count, Application->Arguments);
}

TOffscreenCharts::~TOffscreenCharts() {
  if (Application) {
    Application->Qt.reset();
    qInstallMessageHandler(Application->Previous);
  }
}
