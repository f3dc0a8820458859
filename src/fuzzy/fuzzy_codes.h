#pragma once

#include <array>
#include <vector>

// Operator choices of the fuzzy engine travel as small integer codes: the decision models and
// the model editors pass them by number, so the numeric values below are fixed.

// How the degrees of the premises of a predicate combine.
namespace Aggregation {
inline constexpr int Zadeh = 0;
inline constexpr int Mean = 1;
inline constexpr int MeanSquare = 2;
inline constexpr int MeanRoot = 3;
inline constexpr int Product = 4;
inline constexpr int BoundedSum = 5;
}  // namespace Aggregation

// How a rule's degree shapes its output set.
namespace Correlation {
inline constexpr int Truncate = 0;
inline constexpr int Scale = 1;
}  // namespace Correlation

// Which low memberships an alpha cut discards: Strong removes samples equal to the level,
// Weak keeps them.
namespace AlphaCut {
inline constexpr int Strong = 0;
inline constexpr int Weak = 1;
}  // namespace AlphaCut

// How the output sets of the rules combine into one: the same six codes as Aggregation.
namespace Composition {
using namespace Aggregation;
}  // namespace Composition

// How a set becomes a crisp number.
namespace Defuzzification {
inline constexpr int Centroid = 0;
inline constexpr int MaximumHeight = 1;
inline constexpr int NearEdge = 2;
inline constexpr int FarEdge = 3;
}  // namespace Defuzzification

// How a premise joins what precedes it in a predicate.
namespace Connective {
inline constexpr int None = -1;
inline constexpr int And = 0;
inline constexpr int Or = 1;
}  // namespace Connective

// Shape kinds of a fuzzy set.
namespace ShapeKind {
inline constexpr int Empty = 0;
inline constexpr int Spike = 1;
inline constexpr int Block = 2;
inline constexpr int Ramp = 3;
inline constexpr int Triangle = 4;
inline constexpr int Trapezoid = 5;
inline constexpr int Shoulder = 6;
inline constexpr int SCurve = 7;
inline constexpr int PiCurve = 8;
inline constexpr int Bell = 9;
inline constexpr int Gaussian = 10;
}  // namespace ShapeKind

// Direction of the kinds Ramp, Shoulder and SCurve.
namespace ShapeDirection {
inline constexpr int Rising = 0;
inline constexpr int Falling = 1;
}  // namespace ShapeDirection

// The five operator kinds of an evaluation, in the order TFuzzyOperators::At counts them, each
// with the names of its codes (a code is its position): the short label the model editors show
// and the name options and experiment files write.
struct TOperatorCode {
  const char* Label;   // "Mean^2"
  const char* Option;  // "mean-square"
};
struct TOperatorKind {
  const char* Option;       // "aggregation"
  const char* WithArticle;  // "an aggregation", as messages name the kind
  std::vector<TOperatorCode> Codes;
};
inline constexpr int OperatorKindCount = 5;
const std::array<TOperatorKind, OperatorKindCount>& OperatorKinds();

// The label of a code of kind (0..4); an empty text for a code that is not one of the kind's.
const char* OperatorLabel(int kind, int code);
