/*
 * Lays out the options of --help in one of two forms that share Head for the option and its value
 * word. The block form wraps each description, the column form keeps it on one line whatever its
 * length.
 */
#include "app/cli/help_layout.h"

#include <algorithm>
#include <sstream>

namespace {

std::string Head(const TOptionInfo& option) {
  std::string head = "  " + option.Name;
  if (!option.ValueName.empty()) head += " " + option.ValueName;
  return head;
}

}  // namespace

std::string WrapText(const std::string& text, std::size_t width, const std::string& indent) {
  std::istringstream words(text);
  std::string word;
  std::string result;
  std::size_t column = 0;
  while (words >> word) {
    // The 1 counts the joining space: from column 75 with width 79, a word of 3 still fits, one of
    // 4 moves down. A word longer than the width is never split and overruns its line.
    if (column > 0 && column + 1 + word.size() > width) {
      result += "\n";
      column = 0;
    }
    if (column == 0) {
      result += indent;
      column = indent.size();
    } else {
      result += " ";
      ++column;
    }
    result += word;
    column += word.size();
  }
  return result + "\n";
}

std::string OptionBlocks(const std::vector<TOptionInfo>& options) {
  std::string text;
  for (const TOptionInfo& option : options) {
    text += Head(option) + "\n" + WrapText(option.Description, 79, "      ");
  }
  return text;
}

std::string OptionColumns(const std::vector<TOptionInfo>& options, std::size_t column) {
  std::string text;
  for (const TOptionInfo& option : options) {
    std::string head = Head(option);
    // At least two spaces part the option from its description, as help2man expects.
    head.resize(std::max(head.size() + 2, column), ' ');
    text += head + option.Description + "\n";
  }
  return text;
}
