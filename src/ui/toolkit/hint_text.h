#pragma once

#include <QString>

// Hints are written "short|long": the short part is the tooltip, the long part goes to the
// status bar. A hint without "|" serves as both.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

class QWidget;
class QAction;

// Gives a widget or a menu item a hint by that convention.
void SetHint(QWidget* widget, const QString& hint);
void SetHint(QAction* action, const QString& hint);
