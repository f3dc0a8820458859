#pragma once

#include <QFont>
#include <QString>
#include <string>

#include "ui/toolkit/canvas.h"

// Font sizes are given in points at 96 pixels per inch, rounded: 8 points are 11 pixels.
int PointsToPixels(int points);

// The installed face that stands in for a face name: the name itself when installed,
// otherwise a close face of the same kind ("MS Sans Serif" a plain sans face, "Small Fonts"
// a narrow sans face, "NewCareer" a fixed-pitch face, "New Times Romans" a serif face). Chosen once per
// name and kept for the rest of the run, so every canvas and widget draws alike.
QString InstalledFaceFor(const std::string& face);

// A Qt font for a font description, in the stand-in face at the same pixel size.
QFont ToQFont(const TFontSpec& font);
