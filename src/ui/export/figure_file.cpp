#include "ui/export/figure_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "design/atomic_file.h"
#include "design/error.h"
#include "design/quoted_text.h"

TFigureFormat FigureFormatOf(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("svg")) return TFigureFormat::Svg;
  if (suffix == QLatin1String("png")) return TFigureFormat::Png;
  return TFigureFormat::Unknown;
}

namespace {

void DrawScaled(QPainter& painter, QSize size, QSize native, const TFigureDrawing& draw) {
  painter.scale(static_cast<double>(size.width()) / native.width(),
                static_cast<double>(size.height()) / native.height());
  draw(painter);
}

std::optional<QString> SvgBytes(QSize size, QSize native, const TFigureDrawing& draw,
                                QByteArray& bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // At 96 dots per inch the picture's width and height, which the file gives in millimetres,
  // are `size` pixels in a browser.
  generator.setResolution(96);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(QStringLiteral("Quorlane"));
  QPainter painter;
  if (!painter.begin(&generator)) return QStringLiteral("the SVG picture could not be drawn");
  DrawScaled(painter, size, native, draw);
  painter.end();
  // The generator gives the size in millimetres, rounded, which viewers turn back into a pixel
  // or two less than asked for: the picture states its size in pixels instead.
  static const QRegularExpression header(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
  const QString head = QString::fromUtf8(bytes.left(512));
  const QRegularExpressionMatch found = header.match(head);
  if (found.hasMatch()) {
    const QString exact =
        QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height());
    bytes.replace(found.capturedStart(), found.capturedLength(), exact.toUtf8());
  }
  return std::nullopt;
}

std::optional<QString> PngBytes(QSize size, QSize native, const TFigureDrawing& draw,
                                QByteArray& bytes) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return QStringLiteral("a picture of this size does not fit in memory");
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawScaled(painter, size, native, draw);
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return QStringLiteral("the PNG picture could not be encoded");
  return std::nullopt;
}

}  // namespace

std::optional<QString> WriteFigure(const QString& fileName, QSize size, QSize native,
                                   const TFigureDrawing& draw) {
  if (size.width() < 1 || size.height() < 1 || native.width() < 1 || native.height() < 1) {
    return QStringLiteral("the picture has no size");
  }
  QByteArray bytes;
  std::optional<QString> failure;
  switch (FigureFormatOf(fileName)) {
    case TFigureFormat::Svg:
      failure = SvgBytes(size, native, draw, bytes);
      break;
    case TFigureFormat::Png:
      failure = PngBytes(size, native, draw, bytes);
      break;
    case TFigureFormat::Unknown:
      return QStringLiteral("the name must end in .svg or .png");
  }
  if (failure) return failure;
  return WriteFileAtomically(fileName, bytes);
}

// Written as designs are (TAtomicFile): a private temporary file, links of other users not
// followed, the old file's owner and permissions kept.
std::optional<QString> WriteFileAtomically(const QString& fileName, const QByteArray& bytes) {
  const std::string path = QFile::encodeName(fileName).toStdString();
  try {
    TAtomicFile file(path);
    file.Stream().write(bytes.constData(), bytes.size());
    file.Commit();
  } catch (const TDesignError& error) {
    // "PATH: cannot be saved (REASON)": the callers name the file themselves.
    std::string reason = error.what();
    const std::string prefix = QuotedText::Path(path) + ": cannot be saved (";
    if (reason.rfind(prefix, 0) == 0 && reason.back() == ')') {
      reason = reason.substr(prefix.size(), reason.size() - prefix.size() - 1);
    }
    return QFile::decodeName(reason.c_str());
  }
  return std::nullopt;
}
