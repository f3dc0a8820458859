/*
 * Looks each colour up in the application palette on every call and keeps no copy, so callers
 * should not cache it.
 */
#include "ui/toolkit/system_colours.h"

#include <QGuiApplication>
#include <QPalette>

#include "ui/toolkit/colour_conversion.h"

TColour clInfoBk() {
  return ToColour(QGuiApplication::palette().color(QPalette::ToolTipBase));
}

TColour cl3DLight() {
  return ToColour(QGuiApplication::palette().color(QPalette::Midlight));
}

TColour clBtnFace() {
  return ToColour(QGuiApplication::palette().color(QPalette::Button));
}
