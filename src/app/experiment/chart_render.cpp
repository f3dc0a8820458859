#include "app/experiment/chart_render.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHashFunctions>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "app/experiment/pdf_dates.h"

namespace {

// The picture's pixels per inch: SVG and PDF open at the size given in pixels.
constexpr int Resolution = 96;
// Above several rows of panels, the chart's own title.
constexpr int TitleHeight = 40;
constexpr int PanelRowHeight = 400;
// Pixels per column of a thinned line: finer detail than this a 1.6 pixel pen does not show.
constexpr int PixelsPerColumn = 2;
// Points marked on a line over the ticks, so that lines differ in shape as well as colour.
constexpr int MarkersPerLine = 8;

// Okabe and Ito's palette, which readers with any common colour vision deficiency tell apart;
// its yellow comes last, as it is faint on white.
QColor SeriesColour(std::size_t index) {
  static const QRgb colours[] = {0x0072b2, 0xe69f00, 0x009e73, 0xd55e00,
                                 0xcc79a7, 0x56b4e9, 0x000000, 0xf0e442};
  return QColor(colours[index % 8]);
}

// Dashes and markers change at other rates than the colours, so that no two of the first
// 8 x 5 series look alike even in grey.
Qt::PenStyle SeriesDash(std::size_t index) {
  static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
  return dashes[(index / 8 + index) % 5];
}

QScatterSeries::MarkerShape SeriesMarker(std::size_t index) {
  static const QScatterSeries::MarkerShape shapes[] = {
      QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
      QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
      QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapePentagon};
  return shapes[index % 6];
}

// Each line's look by its name, the same in every panel: in the order the names first appear.
class TStyles {
 public:
  explicit TStyles(const TChartContent& content) {
    for (const TChartPanel& panel : content.Panels) {
      for (const TChartSeries& series : panel.Series) {
        if (Index.emplace(series.Name, Names.size()).second) Names.push_back(series.Name);
      }
    }
  }
  std::size_t Of(const std::string& name) const { return Index.at(name); }
  const std::vector<std::string>& InOrder() const { return Names; }

 private:
  std::map<std::string, std::size_t> Index;
  std::vector<std::string> Names;
};

// The outline of a marker as Qt Charts draws it for a scatter series, for the shared legend.
QPainterPath MarkerOutline(QScatterSeries::MarkerShape shape, QPointF centre, double size) {
  QPainterPath path;
  const double r = size / 2;
  auto polygon = [&](int corners, double turn, bool star) {
    QPolygonF points;
    const int count = star ? corners * 2 : corners;
    for (int k = 0; k < count; ++k) {
      const double radius = star && k % 2 == 1 ? r * 0.45 : r;
      const double angle = turn + k * 2 * M_PI / count;
      points << centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    }
    path.addPolygon(points);
    path.closeSubpath();
  };
  switch (shape) {
    case QScatterSeries::MarkerShapeCircle:
      path.addEllipse(centre, r, r);
      break;
    case QScatterSeries::MarkerShapeRectangle:
      path.addRect(QRectF(centre.x() - r, centre.y() - r, size, size));
      break;
    case QScatterSeries::MarkerShapeRotatedRectangle:
      polygon(4, 0, false);
      break;
    case QScatterSeries::MarkerShapeTriangle:
      polygon(3, 0, false);
      break;
    case QScatterSeries::MarkerShapeStar:
      polygon(5, 0, true);
      break;
    case QScatterSeries::MarkerShapePentagon:
      polygon(5, 0, false);
      break;
  }
  return path;
}

void HideFromLegend(QChart& chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

struct TGrid {
  int Columns = 1;
  int Rows = 1;
};

TGrid PanelGrid(std::size_t panels) {
  TGrid grid;
  if (panels <= 1) return grid;
  grid.Columns = panels <= 3 ? static_cast<int>(panels)
                             : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(panels))));
  grid.Rows = static_cast<int>((panels + static_cast<std::size_t>(grid.Columns) - 1) /
                               static_cast<std::size_t>(grid.Columns));
  return grid;
}

// The smallest distance between two different x values of the chart; 0 for a single one.
double SmallestSpacing(const TChartContent& content) {
  std::vector<double> xs;
  for (const TChartPanel& panel : content.Panels) {
    for (const TChartSeries& series : panel.Series) {
      xs.insert(xs.end(), series.X.begin(), series.X.end());
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  double spacing = 0;
  for (std::size_t k = 1; k < xs.size(); ++k) {
    spacing = k == 1 ? xs[k] - xs[k - 1] : std::min(spacing, xs[k] - xs[k - 1]);
  }
  return spacing;
}

// The ranges every panel shares, so that panels compare at a glance.
struct TRanges {
  double XMin = 0;
  double XMax = 1;
  double YMin = 0;
  double YMax = 1;
};

TRanges SharedRanges(const TChartContent& content) {
  TRanges ranges;
  bool any = false;
  for (const TChartPanel& panel : content.Panels) {
    for (const TChartSeries& series : panel.Series) {
      for (std::size_t k = 0; k < series.X.size(); ++k) {
        const double low = series.Low.empty() ? series.Y[k] : series.Low[k];
        const double high = series.High.empty() ? series.Y[k] : series.High[k];
        if (!any) {
          ranges.XMin = ranges.XMax = series.X[k];
          ranges.YMin = low;
          ranges.YMax = high;
          any = true;
        }
        ranges.XMin = std::min(ranges.XMin, series.X[k]);
        ranges.XMax = std::max(ranges.XMax, series.X[k]);
        ranges.YMin = std::min(ranges.YMin, low);
        ranges.YMax = std::max(ranges.YMax, high);
      }
    }
  }
  if (content.NeverNegative) {
    ranges.YMin = std::max(ranges.YMin, 0.0);
    ranges.YMax = std::max(ranges.YMax, 0.0);
  }
  if (ranges.YMax - ranges.YMin < 1e-9) {
    ranges.YMax += 1;
    if (!content.NeverNegative || ranges.YMin >= 1) ranges.YMin -= 1;
  }
  return ranges;
}

// A long category label broken after its commas into lines of about LabelLineLength
// characters, so that labels such as rule tables fit their categories instead of vanishing.
constexpr std::size_t LabelLineLength = 18;
QString WrappedLabel(const std::string& text) {
  QString label;
  std::size_t line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string part = text.substr(start, end - start);
    if (line > 0 && line + part.size() > LabelLineLength) {
      label += "<br>";
      line = 0;
    }
    label += QString::fromStdString(part).toHtmlEscaped();
    line += part.size();
    start = end;
  }
  return label;
}

struct TAxes {
  QAbstractAxis* X = nullptr;
  QValueAxis* Y = nullptr;
};

TAxes MakeAxes(QChart& chart, const TChartContent& content, const TRanges& ranges) {
  TAxes axes;
  auto* y = new QValueAxis;
  y->setRange(ranges.YMin, ranges.YMax);
  y->applyNiceNumbers();
  if (content.NeverNegative && y->min() < 0) y->setMin(0);
  y->setLabelFormat("%g");
  y->setTitleText(QString::fromStdString(content.YTitle));
  axes.Y = y;
  if (!content.XLabels.empty()) {
    // Each label centred in its category's whole width, which it may fill.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    x->setStartValue(-0.5);
    x->setTruncateLabels(false);
    for (std::size_t k = 0; k < content.XLabels.size(); ++k) {
      x->append(WrappedLabel(content.XLabels[k]), static_cast<double>(k) + 0.5);
    }
    x->setRange(-0.5, static_cast<double>(content.XLabels.size()) - 0.5);
    axes.X = x;
  } else {
    auto* x = new QValueAxis;
    x->setLabelFormat("%g");
    if (content.Style == TChartContent::TStyle::Bands) {
      x->setRange(ranges.XMin, std::max(ranges.XMax, ranges.XMin + 1));
      x->applyNiceNumbers();
    } else {
      // Grid lines through the setting's values when they are evenly spaced.
      const double spacing = SmallestSpacing(content);
      const double margin = spacing > 0 ? spacing * 0.4 : 0.5;
      x->setRange(ranges.XMin - margin, ranges.XMax + margin);
      if (spacing > 0) {
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(ranges.XMin);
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

QScatterSeries* Markers(std::size_t style, const QString& name) {
  auto* points = new QScatterSeries;
  points->setName(name);
  points->setColor(SeriesColour(style));
  points->setBorderColor(SeriesColour(style));
  points->setMarkerShape(SeriesMarker(style));
  points->setMarkerSize(8);
  return points;
}

void AddBands(QChart& chart, const TChartPanel& panel, const TStyles& styles, const TAxes& axes,
              int columns) {
  // The bands first, so that every line lies above every band.
  for (std::size_t s = 0; s < panel.Series.size(); ++s) {
    const TChartSeries& series = panel.Series[s];
    if (series.Low.empty()) continue;
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (const std::size_t k : ThinnedPoints(series.X, series.High, columns, TThinning::Highest)) {
      upper->append(series.X[k], series.High[k]);
    }
    for (const std::size_t k : ThinnedPoints(series.X, series.Low, columns, TThinning::Lowest)) {
      lower->append(series.X[k], series.Low[k]);
    }
    auto* band = new QAreaSeries(upper, lower);
    QColor fill = SeriesColour(styles.Of(series.Name));
    fill.setAlpha(45);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    Attach(chart, band, axes);
    HideFromLegend(chart, band);
  }
  for (std::size_t s = 0; s < panel.Series.size(); ++s) {
    const TChartSeries& series = panel.Series[s];
    const std::size_t style = styles.Of(series.Name);
    auto* line = new QLineSeries;
    line->setPen(QPen(SeriesColour(style), 1.6, SeriesDash(style)));
    for (const std::size_t k : ThinnedPoints(series.X, series.Y, columns)) {
      line->append(series.X[k], series.Y[k]);
    }
    Attach(chart, line, axes);
    HideFromLegend(chart, line);
    // A few markers along the line, each line's a little further on, carry its name.
    auto* points = Markers(style, QString::fromStdString(series.Name));
    const std::size_t count = series.X.size();
    for (int m = 0; m < MarkersPerLine && count > 0; ++m) {
      const double at = (m + 0.25 + static_cast<double>(style % 4) / 8.0) / MarkersPerLine;
      const auto k = std::min(count - 1, static_cast<std::size_t>(at * static_cast<double>(count)));
      points->append(series.X[k], series.Y[k]);
    }
    Attach(chart, points, axes);
  }
}

void AddErrorBars(QChart& chart, const TChartContent& content, const TChartPanel& panel,
                  const TStyles& styles, const TAxes& axes) {
  const bool categorical = !content.XLabels.empty();
  // Series of the same x stand side by side, a little apart.
  double spacing = categorical ? 1.0 : SmallestSpacing(content);
  if (spacing <= 0) spacing = 1.0;
  const double count = static_cast<double>(panel.Series.size());
  const double step = spacing * std::min(0.12, 0.5 / std::max(count, 1.0));
  const double cap = spacing * 0.03;
  for (std::size_t s = 0; s < panel.Series.size(); ++s) {
    const TChartSeries& series = panel.Series[s];
    const double shift = (static_cast<double>(s) - (count - 1) / 2) * step;
    const std::size_t style = styles.Of(series.Name);
    const QColor colour = SeriesColour(style);
    // Values of a numeric setting are ordered, so a line joins them; categories stand apart.
    QLineSeries* line = nullptr;
    if (!categorical) {
      line = new QLineSeries;
      line->setPen(QPen(colour, 1.6, SeriesDash(style)));
    }
    auto* points = Markers(style, QString::fromStdString(series.Name));
    for (std::size_t k = 0; k < series.X.size(); ++k) {
      const double x = series.X[k] + shift;
      if (line != nullptr) line->append(x, series.Y[k]);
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
    if (line != nullptr) {
      Attach(chart, line, axes);
      HideFromLegend(chart, line);
    }
    Attach(chart, points, axes);
  }
}

void AddMarker(QChart& chart, const TChartContent& content, const TAxes& axes) {
  if (!content.MarkerX) return;
  auto* marker = new QLineSeries;
  marker->setName(QString::fromStdString(content.MarkerName));
  marker->setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2, Qt::DashLine));
  marker->append(*content.MarkerX, axes.Y->min());
  marker->append(*content.MarkerX, axes.Y->max());
  Attach(chart, marker, axes);
}

// One legend below all panels of a chart of several: every line's name with its colour, dash and
// marker, in rows across the picture.
class TSharedLegend {
 public:
  TSharedLegend(const TChartContent& content, const TStyles& styles, double width) {
    for (std::size_t k = 0; k < styles.InOrder().size(); ++k) {
      Entries.push_back({styles.InOrder()[k], k, true, QPointF()});
    }
    if (content.MarkerX) Entries.push_back({content.MarkerName, 0, false, QPointF()});
    QFont font;
    const QFontMetricsF metrics(font);
    double x = Margin;
    double y = Margin;
    for (TEntry& entry : Entries) {
      const double wide =
          SampleWidth + 6 + metrics.horizontalAdvance(QString::fromStdString(entry.Name)) + Spacing;
      if (x > Margin && x + wide > width - Margin) {
        x = Margin;
        y += RowHeight;
      }
      entry.At = QPointF(x, y);
      x += wide;
    }
    Height = Entries.empty() ? 0 : y + RowHeight + Margin;
  }

  double Height = 0;

  void AddTo(QGraphicsScene& scene, double top) const {
    for (const TEntry& entry : Entries) {
      const QPointF at = entry.At + QPointF(0, top);
      const double middle = at.y() + RowHeight / 2;
      const QColor colour = entry.Series ? SeriesColour(entry.Style) : QColor(0x60, 0x60, 0x60);
      const QPen pen(colour, 1.6, entry.Series ? SeriesDash(entry.Style) : Qt::DashLine);
      scene.addLine(at.x(), middle, at.x() + SampleWidth, middle, pen);
      if (entry.Series) {
        scene.addPath(
            MarkerOutline(SeriesMarker(entry.Style), QPointF(at.x() + SampleWidth / 2, middle), 8),
            QPen(colour, 1), QBrush(colour));
      }
      auto* text = scene.addSimpleText(QString::fromStdString(entry.Name));
      text->setPos(at.x() + SampleWidth + 6, middle - text->boundingRect().height() / 2);
    }
  }

 private:
  static constexpr double Margin = 8;
  static constexpr double SampleWidth = 36;
  static constexpr double Spacing = 22;
  static constexpr double RowHeight = 20;
  struct TEntry {
    std::string Name;
    std::size_t Style = 0;
    bool Series = true;  // otherwise the marker line
    QPointF At;
  };
  std::vector<TEntry> Entries;
};

// The chart's panels on a scene of their own, laid out at the picture's size.
class TChartScene {
 public:
  TChartScene(const TChartContent& content, const TPlotOptions& options)
      : Size(PictureSize(content, options)) {
    const TGrid grid = PanelGrid(content.Panels.size());
    const bool several = content.Panels.size() > 1;
    const double top = several ? TitleHeight : 0;
    if (several) {
      auto* title = new QGraphicsSimpleTextItem(QString::fromStdString(content.Title));
      QFont font = title->font();
      font.setPointSizeF(font.pointSizeF() * 1.3);
      font.setBold(true);
      title->setFont(font);
      title->setPos((Size.Width - title->boundingRect().width()) / 2,
                    (TitleHeight - title->boundingRect().height()) / 2);
      Scene.addItem(title);
    }
    const TStyles styles(content);
    const TSharedLegend legend(content, styles, Size.Width);
    const double legendHeight = several ? legend.Height : 0;
    if (several) legend.AddTo(Scene, Size.Height - legendHeight);
    const double width = static_cast<double>(Size.Width) / grid.Columns;
    const double height = (Size.Height - top - legendHeight) / grid.Rows;
    const TRanges ranges = SharedRanges(content);
    const int columns = std::max(16, (static_cast<int>(width) - 120) / PixelsPerColumn);
    for (std::size_t p = 0; p < content.Panels.size(); ++p) {
      const TChartPanel& panel = content.Panels[p];
      auto* chart = new QChart;
      chart->setAnimationOptions(QChart::NoAnimation);
      chart->setTitle(QString::fromStdString(several ? panel.Title : content.Title));
      chart->setBackgroundRoundness(0);
      chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
      chart->legend()->setVisible(!several);
      // Lines over the ticks carry long names: in one panel they stand in a column beside it.
      chart->legend()->setAlignment(content.Style == TChartContent::TStyle::Bands && !several
                                        ? Qt::AlignRight
                                        : Qt::AlignBottom);
      const TAxes axes = MakeAxes(*chart, content, ranges);
      if (content.Style == TChartContent::TStyle::Bands) {
        AddBands(*chart, panel, styles, axes, columns);
      } else {
        AddErrorBars(*chart, content, panel, styles, axes);
      }
      AddMarker(*chart, content, axes);
      Scene.addItem(chart);
      const int column = static_cast<int>(p) % grid.Columns;
      const int row = static_cast<int>(p) / grid.Columns;
      chart->setPos(column * width, top + row * height);
      chart->resize(width, height);
    }
    Scene.setSceneRect(0, 0, Size.Width, Size.Height);
  }

  void Render(QPainter& painter, const QRectF& target) {
    painter.fillRect(target, Qt::white);
    Scene.render(&painter, target);
  }

  const TPictureSize Size;

 private:
  QGraphicsScene Scene;  // owns the charts
};

}  // namespace

TPictureSize PictureSize(const TChartContent& chart, const TPlotOptions& options) {
  TPictureSize size{options.Width, options.Height};
  // Several panels: rows of panels that keep their height, and the legend below them.
  if (!options.HeightGiven && chart.Panels.size() > 1) {
    const int rows = PanelGrid(chart.Panels.size()).Rows;
    const TSharedLegend legend(chart, TStyles(chart), options.Width);
    size.Height = std::max(size.Height, TitleHeight + rows * PanelRowHeight +
                                            static_cast<int>(std::ceil(legend.Height)));
  }
  return size;
}

std::vector<std::size_t> ThinnedPoints(const std::vector<double>& x, const std::vector<double>& y,
                                       int columns, TThinning keep) {
  std::vector<std::size_t> kept;
  const std::size_t count = std::min(x.size(), y.size());
  if (count == 0) return kept;
  if (count <= static_cast<std::size_t>(std::max(columns, 1)) * 2) {
    for (std::size_t k = 0; k < count; ++k) kept.push_back(k);
    return kept;
  }
  const double first = x.front();
  const double span = std::max(x.back() - first, 1e-12);
  std::size_t start = 0;
  while (start < count) {
    // The points of one pixel column: start .. end - 1.
    const auto column = static_cast<long long>((x[start] - first) / span * columns);
    std::size_t end = start + 1;
    while (end < count && static_cast<long long>((x[end] - first) / span * columns) == column) {
      ++end;
    }
    std::size_t low = start;
    std::size_t high = start;
    for (std::size_t k = start; k < end; ++k) {
      if (y[k] < y[low]) low = k;
      if (y[k] > y[high]) high = k;
    }
    if (keep == TThinning::Highest) low = high;
    if (keep == TThinning::Lowest) high = low;
    for (const std::size_t k : {std::min(low, high), std::max(low, high)}) {
      if (kept.empty() || kept.back() < k) kept.push_back(k);
    }
    start = end;
  }
  // The line still starts and ends where it does.
  if (kept.front() != 0) kept.insert(kept.begin(), 0);
  if (kept.back() != count - 1) kept.push_back(count - 1);
  return kept;
}

std::string RenderChartSvg(const TChartContent& content, const TPlotOptions& options) {
  TChartScene scene(content, options);
  const QRect area(0, 0, scene.Size.Width, scene.Size.Height);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(area.size());
  generator.setViewBox(area);
  generator.setResolution(Resolution);
  generator.setTitle(QString::fromStdString(content.Title));
  {
    QPainter painter(&generator);
    scene.Render(painter, area);
  }
  return buffer.data().toStdString();
}

std::string RenderChartPng(const TChartContent& content, const TPlotOptions& options) {
  TChartScene scene(content, options);
  QImage image(scene.Size.Width, scene.Size.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.Render(painter, QRectF(0, 0, scene.Size.Width, scene.Size.Height));
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

std::string RenderChartPdf(const TChartContent& content, const TPlotOptions& options) {
  TChartScene scene(content, options);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setTitle(QString::fromStdString(content.Title));
    writer.setCreator("quorlane-experiment");
    const double points = 72.0 / Resolution;
    writer.setPageSize(
        QPageSize(QSizeF(scene.Size.Width * points, scene.Size.Height * points), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.Render(painter, QRectF(0, 0, scene.Size.Width, scene.Size.Height));
  }
  return WithoutMakingTime(buffer.data().toStdString());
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
  // Qt writes a PDF's fonts in the order of a hash table: with the seed that changes from one
  // process to the next, the same plot would come out in other bytes in every session.
  QHashSeed::setDeterministicGlobalSeed();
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
