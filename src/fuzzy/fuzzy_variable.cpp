/*
 * Keeps a variable's terms in slots filled from the front and points each added set back at the
 * variable.
 */
#include "fuzzy/fuzzy_variable.h"

#include <utility>

#include "fuzzy/fuzzy_set.h"

TVariable::TVariable(const std::string& name, const std::string& note, double minimum,
                     double maximum)
    : Name(name), Note(note), Minimum(minimum), Maximum(maximum) {}

TVariable::~TVariable() {
  ClearSets();
}

std::unique_ptr<TFuzzySet> TVariable::AddSet(std::unique_ptr<TFuzzySet> set) {
  if (!set) return set;
  for (auto& slot : Sets) {
    if (!slot) {
      // Done before the move, because the slot gives only const access to the term.
      set->Variable = this;
      slot = std::shared_ptr<const TFuzzySet>(std::move(set));
      return nullptr;
    }
  }
  return set;
}

void TVariable::ClearSets() {
  for (auto& slot : Sets) slot.reset();
}

int TVariable::SetCount() const {
  int count = 0;
  while (count < SetCapacity && Sets[count]) ++count;
  return count;
}
