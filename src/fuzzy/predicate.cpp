/*
 * Reduces a rule's premises to one degree by folding them from left to right, starting with the
 * first premise's degree. The aggregation code selects the arithmetic for both AND and OR, and an
 * unknown code leaves the running degree unchanged.
 */
#include "fuzzy/predicate.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/no_value.h"

namespace {

using Real = long double;

Real WeightedMean(Real a, Real b) {
  // The larger degree weighs twice as much: 0.2 and 0.8 give (0.4 + 3.2) / 6 = 0.6.
  return (2 * std::min(a, b) + 4 * std::max(a, b)) / 6;
}

Real Conjunction(int aggregation, Real acc, Real m) {
  switch (aggregation) {
    case Aggregation::Zadeh:
      return std::min(acc, m);
    case Aggregation::Mean:
      return (acc + m) / 2;
    case Aggregation::MeanSquare:
      return ((acc + m) / 2) * ((acc + m) / 2);
    case Aggregation::MeanRoot:
      return std::pow((acc + m) / 2, 0.5L);
    case Aggregation::Product:
      return acc * m;
    case Aggregation::BoundedSum:
      // Degrees 0.7 and 0.6 give 0.3, while 0.4 and 0.5 give 0.
      return acc + m - 1 >= 0 ? acc + m - 1 : 0;
    default:
      return acc;
  }
}

Real Disjunction(int aggregation, Real acc, Real m) {
  switch (aggregation) {
    case Aggregation::Zadeh:
      return std::max(acc, m);
    case Aggregation::Mean:
      return WeightedMean(acc, m);
    case Aggregation::MeanSquare:
      return WeightedMean(acc, m) * WeightedMean(acc, m);
    case Aggregation::MeanRoot:
      return std::pow(WeightedMean(acc, m), 0.5L);
    case Aggregation::Product:
      return acc + m - acc * m;
    case Aggregation::BoundedSum:
      return acc + m <= 1 ? acc + m : 1;
    default:
      return acc;
  }
}

}  // namespace

TPredicate::TPredicate() {
  Connectives.fill(Connective::None);
}

bool TPredicate::AddPremise(std::unique_ptr<TPremise> premise) {
  for (auto& slot : Premises) {
    if (!slot) {
      slot = std::move(premise);
      return true;
    }
  }
  return false;
}

void TPredicate::AddConnective(int code) {
  for (int& slot : Connectives) {
    if (slot == Connective::None) {
      slot = code;
      return;
    }
  }
}

void TPredicate::ClearPremises() {
  for (auto& slot : Premises) slot.reset();
}

void TPredicate::ResetConnectives() {
  Connectives.fill(Connective::None);
}

// AND does not bind tighter than OR: under Zadeh, 0.9 OR 0.4 AND 0.3 becomes min(0.9, 0.3) = 0.3.
double TPredicate::Evaluate(int aggregation) const {
  if (!Premises[0]) return NoValue;
  double acc = Premises[0]->Degree();
  // The bound is tested first, which keeps k + 1 at 15 or below. A premise whose connective is
  // still None does not change the degree.
  for (int k = 0; k < ConnectiveCapacity && Premises[k + 1]; ++k) {
    const double m = Premises[k + 1]->Degree();
    if (Connectives[k] == Connective::And)
      acc = static_cast<double>(Conjunction(aggregation, acc, m));
    else if (Connectives[k] == Connective::Or)
      acc = static_cast<double>(Disjunction(aggregation, acc, m));
  }
  return acc;
}
