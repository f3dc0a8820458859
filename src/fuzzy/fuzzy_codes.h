#pragma once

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

// The short texts the model editors show for each code; an empty text for a code that is not
// one of the table's.
const char* AggregationLabel(int code);
const char* CorrelationLabel(int code);
const char* AlphaCutLabel(int code);
const char* CompositionLabel(int code);
const char* DefuzzificationLabel(int code);
