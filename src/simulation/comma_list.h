#pragma once

#include <string>
#include <vector>

// The items of a comma-separated list as written: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty item, so a reader can name exactly which item it refuses.
std::vector<std::string> SplitCommas(const std::string& text);
