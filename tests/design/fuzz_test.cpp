#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "decisions/fuzzy_decisions.h"
#include "design/error.h"
#include "session.h"

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(QUORLANE_DESIGN_FIXTURES) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Feeds one corrupted design to the loader. It must either refuse it with a TDesignError or
// give a simulation that runs, saves and opens again; anything else (another exception, a
// crash, a leak or undefined behaviour under the sanitizers) fails.
void TryCorrupted(const std::string& text, int& opened) {
  TSimulationSettings settings;
  TRandom random;
  TLoadedDesign loaded;
  try {
    loaded = TDesignReader::FromText(text, settings, random, FuzzyDecisionModels());
  } catch (const TDesignError&) {
    return;
  }
  ++opened;
  loaded.ApplyProgramState(settings, random);
  TSimulation& simulation = *loaded.Simulation;
  simulation.StartRun();
  for (int tick = 0; tick < 2; ++tick) simulation.Tick();
  const std::string saved = TDesignWriter::ToText(simulation);
  TSimulationSettings otherSettings;
  TRandom otherRandom;
  EXPECT_NO_THROW(
      TDesignReader::FromText(saved, otherSettings, otherRandom, FuzzyDecisionModels()));
}

// Byte-level damage: flipped, dropped, doubled and inserted characters.
std::string DamageBytes(std::string text, std::mt19937_64& chance) {
  const int edits = 1 + static_cast<int>(chance() % 4);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const std::size_t at = chance() % text.size();
    switch (chance() % 4) {
      case 0:
        text[at] = static_cast<char>(chance() % 256);
        break;
      case 1:
        text.erase(at, 1 + chance() % 40);
        break;
      case 2:
        text.insert(at, text.substr(at, 1 + chance() % 200));
        break;
      default:
        text.insert(at, 1, "{}[],:\"0-9e.tfn"[chance() % 15]);
        break;
    }
  }
  return text;
}

// Values a damaged or hand-edited file might hold instead of the right one.
nlohmann::json StrangeValue(std::mt19937_64& chance) {
  switch (chance() % 12) {
    case 0:
      return -1;
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 9;
    case 4:
      return 10;
    case 5:
      return 2147483647;
    case 6:
      return -2147483648LL;
    case 7:
      return 1e300;
    case 8:
      return 0.5;
    case 9:
      return "text";
    case 10:
      return nullptr;
    default:
      return nlohmann::json::array();
  }
}

// Structural damage: one value anywhere in the document replaced, or one list entry dropped or
// doubled, so the text stays JSON and reaches the consistency checks.
std::string DamageValues(const nlohmann::json& document, std::mt19937_64& chance) {
  nlohmann::json copy = document;
  const nlohmann::json flat = copy.flatten();
  auto it = flat.begin();
  std::advance(it, static_cast<long>(chance() % flat.size()));
  const nlohmann::json::json_pointer pointer(it.key());
  switch (chance() % 3) {
    case 0:
      copy[pointer] = StrangeValue(chance);
      break;
    case 1: {
      const nlohmann::json::json_pointer parent = pointer.parent_pointer();
      if (copy[parent].is_array() && !copy[parent].empty()) {
        copy[parent].erase(copy[parent].size() - 1);
      } else {
        copy[pointer] = StrangeValue(chance);
      }
      break;
    }
    default: {
      const nlohmann::json::json_pointer parent = pointer.parent_pointer();
      if (copy[parent].is_array() && !copy[parent].empty()) {
        copy[parent].push_back(copy[parent].back());
      } else {
        copy[pointer] = it.value().is_number() ? nlohmann::json(it.value().get<double>() + 1)
                                               : StrangeValue(chance);
      }
      break;
    }
  }
  return copy.dump();
}

// A small design, and one after self-organization (partitioned fragments, a replica, a copy
// that took over from its destroyed primary), each damaged in a fixed pseudo-random sequence.
TEST(DesignFuzz, CorruptedDesignsAreRefusedOrOpenSafely) {
  const struct {
    const char* Fixture;
    int Rounds;
  } fixtures[] = {{"small.net", 300}, {"self-organized.net", 60}};
  std::mt19937_64 chance(20261222);
  for (const auto& fixture : fixtures) {
    const std::string valid = ReadFixture(fixture.Fixture);
    const nlohmann::json document = nlohmann::json::parse(valid);
    int opened = 0;
    for (int round = 0; round < fixture.Rounds; ++round) {
      TryCorrupted(DamageBytes(valid, chance), opened);
      TryCorrupted(DamageValues(document, chance), opened);
    }
    // Some damage is harmless (a position, a colour); the loop must reach both outcomes.
    EXPECT_GT(opened, 0) << fixture.Fixture;
  }
}

}  // namespace
