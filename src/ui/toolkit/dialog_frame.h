#pragma once

class QWidget;

// Gives a dialog (or a message box) the fixed dialog frame: a title bar with a close button
// and no minimize or maximize button (window_manager.h says what openbox needs for that). With
// `centred`, every showing places the window centred on the screen, frame included, the first
// showing too: the frame's size is the one the window manager states for the window, or else
// that of another window it framed.
void UseFixedDialogFrame(QWidget* dialog, bool centred = true);

// Centres a top-level window on its screen, frame included.
void CentreOnScreen(QWidget* window);
