// Cost of reading a design file as large as a design may be (64 MB), made by an adversary to
// be as slow as possible, and of the largest design that history lengths allow. Reading must
// stay linear in the size of the text: each case should take well under 5 s.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "decisions/fuzzy_decisions.h"
#include "design/error.h"
#include "design/format.h"
#include "design/parser.h"
#include "design/writer.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

namespace {

// The design of a new window, as text.
std::string NewDesignText() {
  TSimulationSettings settings;
  TRandom random;
  TSimulation simulation(settings, random, FuzzyDecisionModels());
  simulation.NewNetwork();
  return TDesignWriter::ToText(simulation);
}

// A document of the given size: a design whose network holds, in place of its nodes, one
// repeated item until the text has the given size.
std::string WithRepeatedNodes(std::size_t size, const std::string& item) {
  std::string text = NewDesignText();
  const std::size_t nodes = text.find("\"nodes\": [");
  const std::size_t at = nodes + std::string("\"nodes\": [").size();
  std::string filler;
  filler.reserve(size);
  while (filler.size() + text.size() + item.size() + 1 < size) filler += item + ",";
  filler += item + "], \"unused\": [";
  text.insert(at, filler);
  return text;
}

// The histories of the design replaced by lists of the given length of two-digit samples, with
// a clock that ran that long: the largest designs a long run writes.
std::string WithLongHistories(std::size_t length) {
  std::string text = NewDesignText();
  std::string history = "[";
  history.reserve(length * 4 + 2);
  for (std::size_t i = 0; i < length; ++i) history += i == 0 ? "42" : ", 42";
  history += "]";
  for (const char* name : {"\"response_history\": ", "\"resource_history\": "}) {
    const std::size_t start = text.find(name) + std::string(name).size();
    const std::size_t end = text.find(']', start) + 1;
    text.replace(start, end - start, history);
  }
  const std::string clock = "\"tick_count\": ";
  const std::size_t start = text.find(clock) + clock.size();
  const std::size_t end = text.find(',', start);
  text.replace(start, end - start, std::to_string(length));
  return text;
}

void Parse(benchmark::State& state, const std::string& text, bool valid) {
  for (auto _ : state) {
    bool opened = true;
    try {
      benchmark::DoNotOptimize(TDesignParser::ParseText(text));
    } catch (const TDesignError&) {
      opened = false;
    }
    if (opened != valid) state.SkipWithError("the design was not read as expected");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

constexpr std::size_t Largest = DesignFormat::MaximumFileSize;

// Many empty objects in one list: each object's end made the earlier reader go over its parent
// again, which made reading quadratic in the number of entries.
void BM_DesignEmptyObjects(benchmark::State& state) {
  static const std::string text = WithRepeatedNodes(Largest, "{}");
  Parse(state, text, false);
}
BENCHMARK(BM_DesignEmptyObjects)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lists nested as deep as allowed, over and over.
void BM_DesignNestedLists(benchmark::State& state) {
  static const std::string text =
      WithRepeatedNodes(Largest, std::string(12, '[') + std::string(12, ']'));
  Parse(state, text, false);
}
BENCHMARK(BM_DesignNestedLists)->Unit(benchmark::kMillisecond)->Iterations(1);

// Objects with many members, each name checked against the others of its object.
void BM_DesignManyNames(benchmark::State& state) {
  static const std::string text = [] {
    std::string item = "{";
    for (int k = 0; k < 2000; ++k) item += (k ? ",\"m" : "\"m") + std::to_string(k) + "\":0";
    return WithRepeatedNodes(Largest, item + "}");
  }();
  Parse(state, text, false);
}
BENCHMARK(BM_DesignManyNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// Numbers, as many as fit: every value becomes part of the document before the checks.
void BM_DesignNumbers(benchmark::State& state) {
  static const std::string text = [] {
    std::string item = "[0";
    for (int k = 1; k < 100000; ++k) item += ",0";
    return WithRepeatedNodes(Largest, item + "]");
  }();
  Parse(state, text, false);
}
BENCHMARK(BM_DesignNumbers)->Unit(benchmark::kMillisecond)->Iterations(1);

// One copy group as large as the object limit allows (1900 copies spread over the six nodes,
// each listing all others): the check that copies list each other compared every member's
// group with every other's, cubic in the size of the group.
void BM_DesignLargeCopyGroup(benchmark::State& state) {
  static const std::string text = [] {
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(NewDesignText());
    auto& nodes = document["network"]["nodes"];
    const nlohmann::ordered_json primary = nodes[0]["fragments"][0];
    nlohmann::ordered_json replica = primary;
    replica["replica"] = true;
    replica.erase("migration_model");
    replica.erase("replication_model");
    const int perNode = 1900 / static_cast<int>(nodes.size());
    nlohmann::ordered_json places = nlohmann::ordered_json::array();
    for (const auto& node : nodes)
      for (int p = 0; p < perNode; ++p) places.push_back({node["id"], p});
    for (auto& node : nodes) {
      nlohmann::ordered_json fragments = nlohmann::ordered_json::array();
      for (int p = 0; p < perNode; ++p) {
        nlohmann::ordered_json fragment =
            fragments.empty() && &node == &nodes[0] ? primary : replica;
        nlohmann::ordered_json copies = nlohmann::ordered_json::array();
        for (const auto& place : places)
          if (place[0] != node["id"] || place[1] != p) copies.push_back(place);
        fragment["copies"] = std::move(copies);
        fragments.push_back(std::move(fragment));
      }
      node["fragments"] = std::move(fragments);
    }
    return document.dump();
  }();
  Parse(state, text, true);
}
BENCHMARK(BM_DesignLargeCopyGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

// A valid design with two histories of six million samples (about 50 MB), read completely.
void BM_DesignLongHistories(benchmark::State& state) {
  static const std::string text = WithLongHistories(6000000);
  Parse(state, text, true);
}
BENCHMARK(BM_DesignLongHistories)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
