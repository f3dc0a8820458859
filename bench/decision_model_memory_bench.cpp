// Heap bytes the two decision models of one primary fragment hold, counted by this program's
// own operator new and delete: after they are built, when other fragments' models already hold
// the terms of the default centres, and after a migration and a replication decision of a
// fragment that all nine nodes of a network demand (their stage sets stored per candidate).
// `first_models_bytes` is the first pair of models, which builds the shared terms.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "demanded_network.h"

namespace {

// Each block carries its size in front of it, so delete knows what it frees.
constexpr std::size_t Header = alignof(std::max_align_t);
std::atomic<long long> LiveBytes{0};

}  // namespace

namespace {

void* TakeBlock(std::size_t size) {
  void* block = std::malloc(size + Header);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  LiveBytes += static_cast<long long>(size);
  return static_cast<char*>(block) + Header;
}

// Not inlined: the compiler would otherwise pair the free with the new of the caller and
// take the block's header for a mismatch.
[[gnu::noinline]] void GiveBack(void* pointer) {
  if (!pointer) return;
  char* block = static_cast<char*>(pointer) - Header;
  LiveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return TakeBlock(size);
}
void operator delete(void* pointer) noexcept {
  GiveBack(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  GiveBack(pointer);
}

namespace {

// The bytes `make` leaves allocated.
template <class TMake>
long long BytesHeldAfter(TMake make) {
  const long long before = LiveBytes.load();
  make();
  return LiveBytes.load() - before;
}

struct TModels {
  std::unique_ptr<TMigrationFC> Migration;
  std::unique_ptr<TReplicationFC> Replication;
};

void BM_FragmentModelBytes(benchmark::State& state) {
  long long first = 0, built = 0, decided = 0;
  int candidates = 0;
  for (auto _ : state) {
    TModels held;
    first = BytesHeldAfter([&] {
      held.Migration = std::make_unique<TMigrationFC>(nullptr);
      held.Replication = std::make_unique<TReplicationFC>(nullptr);
    });
    TModels next;
    built = BytesHeldAfter([&] {
      next.Migration = std::make_unique<TMigrationFC>(nullptr);
      next.Replication = std::make_unique<TReplicationFC>(nullptr);
    });

    TDemandedNetwork network(9);
    TFragment& fragment = *network.Fragment;
    MigrationModel(fragment)->ChooseMigrationTarget();
    TReplicationFC::TTargetList ids;
    ids.fill(-1);
    ReplicationModel(fragment)->ChooseReplicationTarget(ids);
    candidates = MigrationModel(fragment)->CandidateCount;
    // What the decided models hold is what letting them go gives back.
    decided = -BytesHeldAfter([&] { fragment.ReplaceDecisions(nullptr); });
  }
  state.counters["first_models_bytes"] = static_cast<double>(first);
  state.counters["models_bytes"] = static_cast<double>(built);
  state.counters["decided_models_bytes"] = static_cast<double>(decided);
  state.counters["candidates"] = candidates;
}

BENCHMARK(BM_FragmentModelBytes)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
