/*
 * Covers a variable's range with overlapping S-shaped and pi-shaped terms derived from one centre
 * value. Breakpoints are computed first, and neighbouring terms share them, so one falls where the
 * next rises and they cross at half height. The variable's range must be final beforehand, since
 * each set converts its points to percent when built.
 */
#include "fuzzy/fuzzy_terms.h"

#include <memory>
#include <string>

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"

namespace {

using Real = long double;

// SCurve does not read P2 and P4, so zeros fill their places. A set that AddSet hands back for
// lack of a slot is destroyed here.
void AddSCurve(TVariable& variable, const char* name, int direction, double from, double to) {
  const double middle = static_cast<double>((static_cast<Real>(from) + to) / 2);
  variable.AddSet(std::make_unique<TFuzzySet>(&variable, name, ShapeKind::SCurve, direction, from,
                                              0.0, middle, 0.0, to, 0.0, 1.0));
}

void AddPiCurve(TVariable& variable, const char* name, double d0, double m0, double d1, double m1,
                double d2) {
  variable.AddSet(std::make_unique<TFuzzySet>(&variable, name, ShapeKind::PiCurve, 0, d0, m0, d1,
                                              m1, d2, 0.0, 1.0));
}

double Middle(double a, double b) {
  return static_cast<double>((static_cast<Real>(a) + b) / 2);
}

}  // namespace

void AddThreeTerms(TVariable& variable, int centre) {
  const Real range = static_cast<Real>(variable.Maximum) - variable.Minimum;
  // For a range of 0 to 100 and centre 75, z = 3 and b = 25, so d1 = 75 and d2 = 100. The centre
  // must differ from the range's width, or this divides by zero.
  const double z = static_cast<double>(centre / (range - centre));
  const double b = static_cast<double>(range / (z + 1));
  const double d0 = variable.Minimum;
  const double d1 = static_cast<double>(d0 + static_cast<Real>(z) * b);
  const double d2 = static_cast<double>(static_cast<Real>(d1) + b);
  AddSCurve(variable, "Low", ShapeDirection::Falling, d0, d1);
  AddPiCurve(variable, "Medium", d0, Middle(d0, d1), d1, Middle(d1, d2), d2);
  AddSCurve(variable, "High", ShapeDirection::Rising, d1, d2);
}

void AddFiveTerms(TVariable& variable, int centre) {
  const Real range = static_cast<Real>(variable.Maximum) - variable.Minimum;
  const double z = static_cast<double>(centre / (range - centre));
  const Real zz = static_cast<Real>(z);
  // The four widths add up to the range. For 0 to 100 and centre 75, z = 3 and a = 100 / 40 = 2.5,
  // giving widths 67.5, 22.5, 7.5 and 2.5 and breakpoints 0, 67.5, 90, 97.5 and 100.
  const double a = static_cast<double>(range / (1 + zz + zz * zz + zz * zz * zz));
  const double widths[4] = {static_cast<double>(a * zz * zz * zz), static_cast<double>(a * zz * zz),
                            static_cast<double>(a * zz), a};
  double d[5];
  d[0] = variable.Minimum;
  for (int k = 0; k < 4; ++k) d[k + 1] = static_cast<double>(static_cast<Real>(d[k]) + widths[k]);
  double m[4];
  for (int k = 0; k < 4; ++k) m[k] = Middle(d[k], d[k + 1]);

  AddSCurve(variable, "VeryLow", ShapeDirection::Falling, d[0], d[1]);
  AddPiCurve(variable, "Low", d[0], m[0], d[1], m[1], d[2]);
  AddPiCurve(variable, "Medium", d[1], m[1], d[2], m[2], d[3]);
  AddPiCurve(variable, "High", d[2], m[2], d[3], m[3], d[4]);
  AddSCurve(variable, "VeryHigh", ShapeDirection::Rising, d[3], d[4]);
}
