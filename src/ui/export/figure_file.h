#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

// Writing exported files: a figure drawn by a callback as SVG or PNG, or a text, always
// atomically (the file is written beside its place and then replaces it, so a failed export
// leaves the old file as it was). Each returns the reason when it fails.

enum class TFigureFormat { Svg, Png, Unknown };

// The format a file name asks for, by its suffix (case ignored).
TFigureFormat FigureFormatOf(const QString& fileName);

// Draws a figure laid out at `native` size scaled to `size` and writes it to fileName in the
// format its suffix names. Returns the reason when nothing was written.
using TFigureDrawing = std::function<void(QPainter& painter)>;
std::optional<QString> WriteFigure(const QString& fileName, QSize size, QSize native,
                                   const TFigureDrawing& draw);

// Writes bytes to fileName atomically. Returns the reason when nothing was written.
std::optional<QString> WriteFileAtomically(const QString& fileName, const QByteArray& bytes);
