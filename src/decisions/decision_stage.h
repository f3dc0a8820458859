#pragma once

#include <array>
#include <memory>
#include <vector>

#include "decisions/rule_table_entry.h"
#include "fuzzy/fuzzy_controller.h"

// The pieces the migration and the replication model share: every stage is a controller of two
// inputs with three terms each and nine rules, one per pair of input terms.

constexpr int StageRuleCount = 9;

// Creates the nine rules "first IS term k div 3 AND second IS term k mod 3 THEN output IS
// entries[k].OutputTerm" into `rules` (which owns them) and adds them to the controller in
// entry order. The premises share the variables' terms.
void BuildStageRules(TFuzzyController& controller, const TVariable& first, const TVariable& second,
                     const TVariable& output, const TRuleTableEntry* entries,
                     std::vector<std::unique_ptr<TFuzzyRule>>& rules);

// One stage evaluation: both inputs go into every rule, the composed set is kept in
// `composedSet` (emptied when nothing is inferred) and the crisp result is returned (NoValue
// when nothing is inferred). Composes by the controller's fast route.
double EvaluateStage(TFuzzyController& controller, double first, double second,
                     const TFuzzyOperators& operators, std::unique_ptr<TFuzzySet>& composedSet);

// The same evaluation with every rule fired and composed in full: the reference the fast route
// is checked against. It also leaves each rule's Result set.
double EvaluateStageReference(TFuzzyController& controller, double first, double second,
                              const TFuzzyOperators& operators,
                              std::unique_ptr<TFuzzySet>& composedSet);
