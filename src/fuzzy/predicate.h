#pragma once

#include <array>
#include <memory>

#include "fuzzy/premise.h"

// The IF part of a rule: up to 16 premises joined left to right by AND/OR connectives.
class TPredicate {
 public:
  static constexpr int PremiseCapacity = 16;
  static constexpr int ConnectiveCapacity = PremiseCapacity - 1;

  TPredicate();
  TPredicate(const TPredicate&) = delete;
  TPredicate& operator=(const TPredicate&) = delete;
  virtual ~TPredicate() = default;

  // Filled from the first empty slot; an empty slot ends the list.
  std::array<std::unique_ptr<TPremise>, PremiseCapacity> Premises;
  // Connective k joins premise k + 1 to what precedes it; Connective::None where unset.
  std::array<int, ConnectiveCapacity> Connectives;

  // Takes the premise into the first empty slot; when all are taken it is discarded and the
  // result is false.
  bool AddPremise(std::unique_ptr<TPremise> premise);
  // Sets the first unset connective; ignored when all are set.
  void AddConnective(int code);
  void ClearPremises();
  void ResetConnectives();
  // The predicate's degree under the aggregation code; NoValue without premises.
  double Evaluate(int aggregation) const;
};
