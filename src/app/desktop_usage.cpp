/*
 * Scans the desktop program's arguments in order and writes the answer to the first --help or
 * --version it meets, returning 0 as the exit status. With neither, it writes nothing and returns
 * no status.
 */
#include "app/desktop_usage.h"

#include <string>

#include "version/version.h"

namespace {

// Adjacent literals join into one string, so each line needs its own \n. The columns are aligned
// by hand, and a new option has to be added both here and in the scan below.
constexpr const char* UsageText =
    "Usage: quorlane [OPTION]... [FILE]...\n"
    "Starts the Quorlane desktop program and opens each network design FILE in a network\n"
    "window, as File > Open would, with the same checks and messages. Without a design that\n"
    "opens, it starts with one new network window. Work left unsaved by a crash is offered\n"
    "back first.\n"
    "\n"
    "Options:\n"
    "  --help                 print this help and exit\n"
    "  --version              print the version and the commit of the build and exit\n"
    "\n"
    "Qt options (one dash; read by the toolkit):\n"
    "  -platform NAME         window system plugin: xcb, wayland, offscreen (or the\n"
    "                         variable QT_QPA_PLATFORM)\n"
    "  -display DISPLAY       the X display to use (xcb; default $DISPLAY)\n"
    "  -style STYLE           widget style, for example Fusion\n"
    "  -stylesheet FILE       Qt style sheet applied to every window\n"
    "  -qwindowgeometry WxH+X+Y  size and place of the main window\n"
    "  -reverse               lay the windows out right to left\n"
    "Scaling on high-resolution screens follows QT_SCALE_FACTOR and\n"
    "QT_ENABLE_HIGHDPI_SCALING.\n"
    "\n"
    "Exit status: 0 when the program ends normally, 1 when it cannot start.\n";

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv, std::ostream& out) {
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    // Whatever follows "--" is left alone, so "quorlane -- --help" prints no usage.
    if (argument == "--") break;
    if (argument == "--help") {
      out << UsageText;
      return 0;
    }
    // The earlier argument wins: "--version --help" prints the version. Other arguments, unknown
    // ones included, are passed over without an error.
    if (argument == "--version") {
      out << QuorlaneVersionText("quorlane");
      return 0;
    }
  }
  return std::nullopt;
}
