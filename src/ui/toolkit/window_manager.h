#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

// What an X window manager is told about a dialog's frame, beyond Qt's own hints.
//
// Openbox draws the frame from the window type alone: it leaves out the maximize button of a
// window that cannot be resized (minimum = maximum size) but still draws one wherever a
// minimize button stands beside it, and it leaves out the minimize button only on toolbar and
// menu windows; the Motif hints never take a button away. So a close-only frame there needs
// the toolbar type ahead of the dialog type (other managers are told the dialog type alone).

// The window types, most wanted first, a fixed dialog declares to the manager named
// `windowManager` (its _NET_WM_NAME); empty when Qt's own declaration frames it right.
std::vector<QByteArray> FixedDialogWindowTypes(const QString& windowManager);

// The name the running X window manager gives itself, empty off X11 or without a manager that
// names itself.
QString RunningWindowManagerName();

// Declares `types` (then the dialog and normal types) as the window's _NET_WM_WINDOW_TYPE; the
// native window must exist and not be mapped yet. Does nothing off X11 or for no types.
void DeclareWindowTypes(QWidget* window, const std::vector<QByteArray>& types);

// Moves the window's native window (not mapped yet) to `clientTopLeft` on the X server. Qt
// sends no move to where it believes a window already is, but a manager that let the window go
// at its last closing may have left it elsewhere (openbox leaves it where its frame was).
void PlaceUnmappedWindow(QWidget* window, QPoint clientTopLeft);

// The frame the window manager gives the window (left, top, right, bottom), as it states it on
// the window itself; before the first showing it is asked for it first (and waited for a
// moment). Nothing off X11 or from a manager that does not say.
std::optional<QMargins> ManagerFrameExtents(QWidget* window);
