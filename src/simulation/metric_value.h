#pragma once

#include <string>

// One sampled figure as the model holds it: a whole number, a 32-bit float, a double, or
// nothing (a figure that has no value at that moment, such as the share of a node's demand that
// it serves itself while it demands nothing). Text gives the shortest decimal that reads back
// as the same value of its type, so a table holds exactly what the model held.
struct TMetricValue {
  enum class TKind { Missing, Integer, Float, Double };

  TKind Kind = TKind::Missing;
  double Number = 0.0;

  static TMetricValue Missing() { return {}; }
  static TMetricValue Integer(long long value) {
    return {TKind::Integer, static_cast<double>(value)};
  }
  static TMetricValue Float(float value) { return {TKind::Float, value}; }
  static TMetricValue Double(double value) { return {TKind::Double, value}; }

  bool IsMissing() const { return Kind == TKind::Missing; }
  // An empty text when missing.
  std::string Text() const;
};
