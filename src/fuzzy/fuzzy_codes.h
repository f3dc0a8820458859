#pragma once

// Operator choices of the fuzzy engine travel as small integer codes: the decision models and
// the model editors pass them by number, so the numeric values below are fixed.

// How the degrees of the premises of a predicate combine.
namespace Aggregation {
enum : int { Zadeh = 0, Mean = 1, MeanSquare = 2, MeanRoot = 3, Product = 4, BoundedSum = 5 };
}

// How a rule's degree shapes its output set.
namespace Correlation {
enum : int { Truncate = 0, Scale = 1 };
}

// Which low memberships an alpha cut discards: Strong removes samples equal to the level,
// Weak keeps them.
namespace AlphaCut {
enum : int { Strong = 0, Weak = 1 };
}

// How the output sets of the rules combine into one.
namespace Composition {
enum : int { Zadeh = 0, Mean = 1, MeanSquare = 2, MeanRoot = 3, Product = 4, BoundedSum = 5 };
}

// How a set becomes a crisp number.
namespace Defuzzification {
enum : int { Centroid = 0, MaximumHeight = 1, NearEdge = 2, FarEdge = 3 };
}

// How a premise joins what precedes it in a predicate.
namespace Connective {
enum : int { None = -1, And = 0, Or = 1 };
}

// Shape kinds of a fuzzy set.
namespace ShapeKind {
enum : int {
  Empty = 0,
  Spike = 1,
  Block = 2,
  Ramp = 3,
  Triangle = 4,
  Trapezoid = 5,
  Shoulder = 6,
  SCurve = 7,
  PiCurve = 8,
  Bell = 9,
  Gaussian = 10
};
}

// Direction of the kinds Ramp, Shoulder and SCurve.
namespace ShapeDirection {
enum : int { Rising = 0, Falling = 1 };
}

// The short texts the model editors show for each code; an empty text for a code that is not
// one of the table's.
const char* AggregationLabel(int code);
const char* CorrelationLabel(int code);
const char* AlphaCutLabel(int code);
const char* CompositionLabel(int code);
const char* DefuzzificationLabel(int code);
