/*
 * Talks to the X server over Qt's own connection to learn the window manager's name, declare
 * window types, move a native window and read its frame. The name found by
 * RunningWindowManagerName suits FixedDialogWindowTypes, whose list in turn suits
 * DeclareWindowTypes. Functions that need the server first ask X11Connection and give an empty
 * result or do nothing when it returns null. Builds without QUORLANE_HAVE_XCB get stubs that
 * behave the same way.
 */
#include "ui/toolkit/window_manager.h"

#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <memory>

#ifdef QUORLANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

std::vector<QByteArray> FixedDialogWindowTypes(const QString& windowManager) {
  // Any other name, including the empty one, yields an empty list, which DeclareWindowTypes takes
  // as nothing to do.
  if (windowManager.compare(QLatin1String("Openbox"), Qt::CaseInsensitive) == 0) {
    return {QByteArrayLiteral("_NET_WM_WINDOW_TYPE_TOOLBAR")};
  }
  return {};
}

#ifdef QUORLANE_HAVE_XCB

namespace {

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

// The connection belongs to Qt, so callers must not close it. It is null when Qt runs on another
// platform plugin, even in a build with xcb.
xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// xcb allocates replies with malloc and leaves them to the caller, so they need free rather than
// delete.
struct TFree {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Atom(xcb_connection_t* connection, const QByteArray& name) {
  // The 0 for only_if_exists makes the server create an unknown atom, so kNoAtom means the request
  // failed. Each call waits for a server round trip.
  const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
      nullptr));
  return reply ? reply->atom : kNoAtom;
}

TReply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type) {
  // The length counts 4-byte units, so at most 4096 bytes are read. Errors are not collected; they
  // show up as a null reply.
  return TReply<xcb_get_property_reply_t>(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
}

xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                            xcb_atom_t property) {
  const auto reply = Property(connection, window, property, XCB_ATOM_WINDOW);
  // A property that is not set still gives a reply, with format 0, so the null check alone is not
  // enough. The length is in bytes: 4 is one window id.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
    return kNoWindow;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The manager's check window: the one the root names, if it names itself too (a root property
// left by a manager that has gone names a window that does not).
xcb_window_t CheckWindow(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t check) {
  const xcb_window_t named = WindowProperty(connection, root, check);
  if (named == kNoWindow) return kNoWindow;
  // If the named window has been destroyed, this second read fails and yields kNoWindow, which
  // never equals named here.
  return WindowProperty(connection, named, check) == named ? named : kNoWindow;
}

}  // namespace

QString RunningWindowManagerName() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return {};
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return {};
  const xcb_window_t check =
      CheckWindow(connection, screen->root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"));
  if (check == kNoWindow) return {};
  const auto name = Property(connection, check, Atom(connection, "_NET_WM_NAME"),
                             Atom(connection, "UTF8_STRING"));
  if (!name || name->format != 8) return {};
  // The property value has no terminating zero, so its length must be passed along.
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                           xcb_get_property_value_length(name.get()));
}

void DeclareWindowTypes(QWidget* window, const std::vector<QByteArray>& types) {
  if (types.empty()) return;
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  std::vector<xcb_atom_t> atoms;
  for (const QByteArray& type : types) atoms.push_back(Atom(connection, type));
  // Order is preference, so the general types go last: for Openbox the list becomes toolbar,
  // dialog, normal.
  atoms.push_back(Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG"));
  atoms.push_back(Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL"));
  // Replace mode discards the types already on the window. With format 32 the count is in atoms,
  // not bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size()), atoms.data());
  // xcb buffers requests; without the flush the change could still be waiting here when the window
  // is mapped.
  xcb_flush(connection);
}

void PlaceUnmappedWindow(QWidget* window, QPoint clientTopLeft) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Qt's coordinates are device-independent and the server's are pixels: at a ratio of 2, (100,
  // 50) becomes (200, 100).
  const QPoint native = clientTopLeft * window->devicePixelRatio();
  // The values must follow the order of the mask bits, x before y. The cast keeps the bit pattern
  // of a negative coordinate, which the server reads as signed.
  const uint32_t values[] = {static_cast<uint32_t>(native.x()), static_cast<uint32_t>(native.y())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(connection);
}

namespace {

std::optional<QMargins> StatedFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t extents) {
  const auto reply = Property(connection, window, extents, XCB_ATOM_CARDINAL);
  // Exactly four 32-bit numbers are expected, hence 16 bytes; anything else counts as not stated.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom: 1,
  // 2, 20, 3 becomes QMargins(1, 20, 2, 3).
  return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

}  // namespace

std::optional<QMargins> ManagerFrameExtents(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  if (auto stated = StatedFrameExtents(connection, id, extents)) return stated;
  // Asks the manager to state the frame it will give the window, and waits a moment for it.
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = id;
  request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // The event goes to the root window with the substructure masks because that is where a window
  // manager listens for client requests.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
  // Polls up to 20 times with 10 ms pauses, so a manager that never answers blocks the calling
  // thread for at least 200 ms.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (auto stated = StatedFrameExtents(connection, id, extents)) return stated;
    QThread::msleep(10);
  }
  return std::nullopt;
}

#else

// Without xcb the name is empty, for which FixedDialogWindowTypes asks for no special types.
QString RunningWindowManagerName() {
  return {};
}

void DeclareWindowTypes(QWidget*, const std::vector<QByteArray>&) {}

void PlaceUnmappedWindow(QWidget*, QPoint) {}

std::optional<QMargins> ManagerFrameExtents(QWidget*) {
  return std::nullopt;
}

#endif
