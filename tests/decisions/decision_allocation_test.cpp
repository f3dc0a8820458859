// Counts the allocations of this test program, to show that a stage evaluation copies fixed
// blocks of samples into storage it keeps instead of allocating for them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "fuzzy/fuzzy_codes.h"

namespace {
std::atomic<long> AllocationCount{0};
}

void* operator new(std::size_t size) {
  ++AllocationCount;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

TEST(DecisionAllocation, RepeatedStageEvaluationsAllocateNothing) {
  TMigrationFC migration(nullptr);
  TReplicationFC replication(nullptr);
  auto evaluate = [&](int input) {
    migration.EvaluateAttraction(
        3, input, 100 - input,
        TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::NearEdge});
    migration.EvaluateRepulsion(
        3, input, 40,
        TFuzzyOperators{Aggregation::Zadeh, Correlation::Scale, AlphaCut::Weak, Composition::Mean,
                        Defuzzification::Centroid});
    migration.EvaluateForce(
        3, input, 60,
        TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::MaximumHeight});
    replication.EvaluateDampening(
        input, 30,
        TFuzzyOperators{Aggregation::Product, Correlation::Truncate, AlphaCut::Strong,
                        Composition::BoundedSum, Defuzzification::FarEdge});
  };
  evaluate(10);  // the first evaluation of a slot creates its stored set and the rule results
  const long before = AllocationCount.load();
  for (int input = 0; input <= 100; ++input) evaluate(input);
  EXPECT_EQ(AllocationCount.load() - before, 0);
}

}  // namespace
