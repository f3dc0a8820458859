/*
 * Holds the captions, names and initial codes of the operator menus in one table, built on the
 * first call and shared by reference afterwards. The starting operators are read from the same
 * table, so they agree with the items checked at start.
 */
#include "ui/editors/operator_menus.h"

const std::array<TOperatorMenu, OperatorMenuCount>& OperatorMenus() {
  // Items must stay in the order of the engine's codes: Product is the fifth Aggregation item and
  // so chooses code 4. The menus' own order matters too, because InitialOperatorChoices pairs menu
  // m with At(m).
  static const std::array<TOperatorMenu, OperatorMenuCount> menus = {{
      {"A&ggregation",
       "Aggregation",
       {{"&Zadeh     (AND=Minimum,OR=Maximum)", "Zadeh"},
        {"&Mean", "Mean"},
        {"Mean &Square", "MeanSquare"},
        {"Mean &Root", "MeanRoot"},
        {"&Product", "Product"},
        {"Bounded &Sum", "BoundedSum"}},
       Aggregation::Product},
      {"Co&rrelation",
       "Correlation",
       {{"&Truncate    (chop-off above Aggregate (Minimum))", "Truncate"},
        {"&Scale          (multiply by Aggregate         (Product))", "Scale"}},
       Correlation::Truncate},
      {"&AlphaCut",
       "AlphaCut",
       {{"&Strong    (restrict Correlate to >   alpha)", "Strong"},
        {"&Weak     (restrict Correlate to >= alpha)", "Weak"}},
       AlphaCut::Strong},
      {"&Composition",
       "Composition",
       {{"&Zadeh     (Maximum)", "Zadeh"},
        {"&Mean", "Mean"},
        {"Mean &Square", "MeanSquare"},
        {"Mean &Root", "MeanRoot"},
        {"&Product", "Product"},
        {"Bounded &Sum", "BoundedSum"}},
       Composition::BoundedSum},
      {"&Defuzzification",
       "Defuzzification",
       {{"&Centroid", "Centroid"},
        {"&Maximum Height", "MaximumHeight"},
        {"&Near Edge", "NearEdge"},
        {"&Far Edge", "FarEdge"}},
       Defuzzification::NearEdge},
  }};
  return menus;
}

TFuzzyOperators InitialOperatorChoices() {
  TFuzzyOperators choices;
  for (int m = 0; m < OperatorMenuCount; ++m) choices.At(m) = OperatorMenus()[m].Initial;
  return choices;
}
