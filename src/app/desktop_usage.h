#pragma once

#include <optional>
#include <ostream>

// The desktop program's answers that need no window: --help prints the usage, --version the
// build identifier. Returns the exit status when one of them was asked for (anywhere before a
// "--"), nothing when the program should start.
std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv, std::ostream& out);
