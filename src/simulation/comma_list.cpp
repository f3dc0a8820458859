/*
 * Cuts the text at each comma in one pass, keeping empty pieces, so n commas give n + 1 items.
 */
#include "simulation/comma_list.h"

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}
