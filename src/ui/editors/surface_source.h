#pragma once

#include <array>
#include <functional>

struct TFuzzyOperators;
class QLabel;
class QWidget;
class TFuzzyController;
class TRulePanel;
class TStagePanel;

// What a control surface reads of the model editor it belongs to, so that it needs nothing
// else of the editor: the window it stays beside, the first three stage panels and rule lists
// as they are shown, the operator strip and the display's operators, and the controller of a
// stage (1..3), which is null while the editor has no model.
struct TSurfaceSource {
  QWidget* Editor = nullptr;
  std::array<TStagePanel*, 3> Stages{};
  std::array<const TRulePanel*, 3> Rules{};
  std::array<const QLabel*, 5> OperatorLabels{};
  const TFuzzyOperators* Operators = nullptr;
  std::function<TFuzzyController*(int stage)> StageController;
};
