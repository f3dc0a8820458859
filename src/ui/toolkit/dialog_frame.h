#pragma once

class QWidget;

// Gives a dialog (or a message box) the fixed dialog frame: a title bar with a close button
// and no minimize or maximize button. With `centred`, every showing places the window
// centred on the screen, the first showing too (before the window manager has framed a
// window its frame's size is taken from a window it already framed).
void UseFixedDialogFrame(QWidget* dialog, bool centred = true);

// Centres a top-level window on its screen, frame included.
void CentreOnScreen(QWidget* window);
