// The table of operator kinds names every code the engine knows, in code order, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_operators.h"

namespace {

// Codes of a kind run from 0 without a gap, so a table ending at code Last must hold Last + 1
// entries.
TEST(FuzzyCodesTest, EachKindListsItsCodesUpToTheLastOne) {
  struct TCase {
    int Kind;
    int Last;  // the kind's largest code
    const char* LastLabel;
    const char* LastOption;
  };
  // Kind is the row in OperatorKinds(), from 0 for aggregation to 4 for defuzzification, the same
  // order as the fields of TFuzzyOperators.
  const TCase cases[] = {
      {0, Aggregation::BoundedSum, "BoundSum", "bounded-sum"},
      {1, Correlation::Scale, "Scale", "scale"},
      {2, AlphaCut::Weak, "Weak", "weak"},
      {3, Composition::BoundedSum, "BoundSum", "bounded-sum"},
      {4, Defuzzification::FarEdge, "FarEdge", "far-edge"},
  };
  for (const TCase& c : cases) {
    const TOperatorKind& kind = OperatorKinds()[c.Kind];
    // Fatal on purpose: the next line indexes Codes by Last and would read past the end of a
    // shorter table.
    ASSERT_EQ(static_cast<int>(kind.Codes.size()), c.Last + 1) << kind.Option;
    EXPECT_STREQ(kind.Codes[c.Last].Option, c.LastOption);
    EXPECT_STREQ(OperatorLabel(c.Kind, c.Last), c.LastLabel);
    EXPECT_STREQ(OperatorLabel(c.Kind, c.Last + 1), "") << "a code past the kind's";
    EXPECT_STREQ(OperatorLabel(c.Kind, -1), "");
  }
  // A kind outside the table gets the empty label too, so a caller can print the result without
  // checking for null.
  EXPECT_STREQ(OperatorLabel(-1, 0), "");
  EXPECT_STREQ(OperatorLabel(OperatorKindCount, 0), "");
  EXPECT_STREQ(OperatorLabel(4, Defuzzification::MaximumHeight), "Maximum");
}

TEST(FuzzyCodesTest, OperatorsCountInTheTablesOrder) {
  TFuzzyOperators operators{Aggregation::Mean, Correlation::Scale, AlphaCut::Weak,
                            Composition::Product, Defuzzification::Centroid};
  const int expected[] = {Aggregation::Mean, Correlation::Scale, AlphaCut::Weak,
                          Composition::Product, Defuzzification::Centroid};
  for (int kind = 0; kind < TFuzzyOperators::Count; ++kind)
    EXPECT_EQ(operators.At(kind), expected[kind]) << OperatorKinds()[kind].Option;
  // At returns a reference to the named field, so a write through index 3 must show up in
  // Composition.
  operators.At(3) = Composition::Zadeh;
  EXPECT_EQ(operators.Composition, Composition::Zadeh);
}

}  // namespace
