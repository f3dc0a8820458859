/*
 * Replaces a consequent's owned premise; passing null leaves it without one.
 */
#include "fuzzy/consequent.h"

#include <utility>

void TConsequent::SetPremise(std::unique_ptr<TPremise> premise) {
  Premise = std::move(premise);
}
