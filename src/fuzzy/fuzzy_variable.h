#pragma once

#include <array>
#include <memory>
#include <string>

class TFuzzySet;

// A linguistic variable: a named quantity with a numeric range and up to nine terms (fuzzy
// sets) that it owns. A term is fixed once added, so premises and other variables' users may
// share it instead of copying its samples.
class TVariable {
 public:
  static constexpr int SetCapacity = 9;

  TVariable(const std::string& name, const std::string& note, double minimum, double maximum);
  TVariable(const TVariable&) = delete;
  TVariable& operator=(const TVariable&) = delete;
  virtual ~TVariable();

  std::string Name;
  std::string Note;
  double Minimum = 0.0;
  double Maximum = 100.0;
  // Filled from the first empty slot; an empty slot ends the list.
  std::array<std::shared_ptr<const TFuzzySet>, SetCapacity> Sets;

  // Stores the set in the first empty slot and makes this variable its owner. When every slot
  // is taken the set is handed back unchanged (it keeps its previous Variable); otherwise the
  // result is empty.
  std::unique_ptr<TFuzzySet> AddSet(std::unique_ptr<TFuzzySet> set);
  // Destroys every set and empties the slots.
  void ClearSets();
  // Number of sets before the first empty slot.
  int SetCount() const;
};
