#pragma once

#include <memory>
#include <string>

class TVariable;

// Term counts of the decision models' variables: three for the stage inputs and the first two
// outputs, five for the force.
inline constexpr int ThreeTerms = 3;
inline constexpr int FiveTerms = 5;

// The variable over 0..100 % named `name` with three or five terms placed by `centre`, shared
// with every decision model that asks for the same name, term count and centre. A variable is
// never changed once built; a model whose centre changes asks for the variable of its new
// centre and keeps its own rules, so no other model sees the change. Without the sharing each
// fragment would hold a copy of every term of both its models.
std::shared_ptr<const TVariable> SharedTermVariable(const std::string& name, int termCount,
                                                    int centre);
