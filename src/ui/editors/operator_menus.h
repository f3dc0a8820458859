#pragma once

#include <array>
#include <vector>

// The five operator menus of the model editors, in menu-bar order: Aggregation, Correlation,
// AlphaCut, Composition, Defuzzification. An item's position in its menu is the operator
// code it chooses.
struct TOperatorMenuItem {
  const char* Caption;     // with "&" before the access key
  const char* StripLabel;  // what the operator strip shows for the choice
  const char* Name;        // the item's name after its menu's, e.g. "AggregationMeanSquare"
};

struct TOperatorMenu {
  const char* Caption;
  const char* Name;
  std::vector<TOperatorMenuItem> Items;
  int Initial;  // the code checked at start
};

inline constexpr int OperatorMenuCount = 5;

const std::array<TOperatorMenu, OperatorMenuCount>& OperatorMenus();
