#pragma once

#include <array>
#include <vector>

#include "fuzzy/fuzzy_operators.h"

// The five operator menus of the model editors, in menu-bar order: Aggregation, Correlation,
// AlphaCut, Composition, Defuzzification (the order of OperatorKinds()). An item's position in
// its menu is the operator code it chooses; the operator strip shows the code's label from the
// engine's table.
struct TOperatorMenuItem {
  const char* Caption;  // with "&" before the access key
  const char* Name;     // the item's name after its menu's, e.g. "AggregationMeanSquare"
};

struct TOperatorMenu {
  const char* Caption;
  const char* Name;
  std::vector<TOperatorMenuItem> Items;
  int Initial;  // the code checked at start
};

inline constexpr int OperatorMenuCount = TFuzzyOperators::Count;

const std::array<TOperatorMenu, OperatorMenuCount>& OperatorMenus();

// The operators an editor shows at start: each menu's initial item. They belong to the editor
// window, never to a decision model, whose decisions use operators of their own.
TFuzzyOperators InitialOperatorChoices();
