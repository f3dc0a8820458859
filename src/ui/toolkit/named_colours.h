#pragma once

#include "model/colour.h"
#include "ui/toolkit/canvas.h"

// The toolkit's named colours. The three theme colours (clInfoBk, cl3DLight, clBtnFace)
// come from the desktop palette: see system_colours.h.
constexpr TColour clBlack = RGB(0, 0, 0);
constexpr TColour clMaroon = RGB(128, 0, 0);
constexpr TColour clGreen = RGB(0, 128, 0);
constexpr TColour clOlive = RGB(128, 128, 0);
constexpr TColour clNavy = RGB(0, 0, 128);
constexpr TColour clPurple = RGB(128, 0, 128);
constexpr TColour clTeal = RGB(0, 128, 128);
constexpr TColour clGray = RGB(128, 128, 128);
constexpr TColour clSilver = RGB(192, 192, 192);
constexpr TColour clRed = RGB(255, 0, 0);
constexpr TColour clBlue = RGB(0, 0, 255);
constexpr TColour clFuchsia = RGB(255, 0, 255);
constexpr TColour clWhite = RGB(255, 255, 255);
