#pragma once

#include <QColor>

#include "ui/toolkit/canvas.h"

// Between the model's 0x00BBGGRR colours and Qt's colours (always opaque).
QColor ToQColor(TColour colour);
TColour ToColour(const QColor& colour);
