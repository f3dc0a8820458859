#pragma once

#include "model/colour.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/named_colours.h"

// The two desktop-theme colours the views paint with. The window fills them from the theme
// when it paints; the defaults are the classic desktop's, which the drawing tests use.
struct TViewPalette {
  TColour InfoBk = RGB(255, 255, 225);   // tooltip background: the info strips
  TColour Light3D = RGB(227, 227, 227);  // light 3-D face: network view and graph backgrounds
};
