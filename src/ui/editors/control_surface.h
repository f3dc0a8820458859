#pragma once

#include <string>
#include <vector>

#include "fuzzy/fuzzy_operators.h"
#include "ui/toolkit/canvas.h"

class TFuzzyController;

// The control surface of one fuzzy stage: its crisp output for every pair of whole-percent
// inputs 0..100 x 0..100, evaluated with a model editor's operators and the stage's current
// rules, as the stage evaluation of the decision models computes it. Values the stage cannot
// infer are NoValue.
struct TControlSurface {
  static constexpr int Steps = 101;
  // Row-major: Values[second * Steps + first].
  std::vector<double> Values;
  double Minimum = 0.0;  // the output variable's range
  double Maximum = 100.0;

  double At(int first, int second) const { return Values[second * Steps + first]; }
};

// Evaluates the stage at all 101 x 101 input pairs. Only the controller's own working state
// (its premises' inputs and its rules' last results) changes; nothing the model stores.
TControlSurface ComputeControlSurface(TFuzzyController& controller, const TFuzzyOperators& choices);

// How strongly each rule of the stage fires for the inputs: the degree of its premise under
// the aggregation operator, in rule order (NoValue for a rule without premises).
std::vector<double> RuleFiringDegrees(TFuzzyController& controller, double first, double second,
                                      int aggregation);

// The colour of a stage output: dark blue at the range's bottom through cyan, green and yellow
// to red at its top; grey where nothing was inferred.
TColour SurfaceColour(double value, double minimum, double maximum);

// The drawing of a surface as a colour map: `cell` pixels per input step, input 1 growing to
// the right, input 2 growing upwards, with the operating point (first, second) marked by a
// black and white cross and ring. Draws at (left, top).
void PaintControlSurface(Canvas& canvas, const TControlSurface& surface, int left, int top,
                         int cell, double first, double second);

// The colour scale beside the map: `height` pixels from the range's top to its bottom, with
// the range's ends and middle written to its right.
void PaintSurfaceScale(Canvas& canvas, const TControlSurface& surface, int left, int top, int width,
                       int height);
