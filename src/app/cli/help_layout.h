#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

// How --help lays out a program's options. help2man and the bash completion read both layouts:
// an option line starts with two spaces and the option, its value word after one space.

// Breaks text at spaces into lines of at most width characters, each starting with indent.
std::string WrapText(const std::string& text, std::size_t width, const std::string& indent);

// Each option on a line of its own, "  --name VALUE", with its description below, indented by
// six and wrapped at 79 characters.
std::string OptionBlocks(const std::vector<TOptionInfo>& options);

// Each option on one line: "  --name VALUE" padded with spaces to column, then its description.
std::string OptionColumns(const std::vector<TOptionInfo>& options, std::size_t column);
