#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "design/reader.h"
#include "design/writer.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"

// One program for design tests: its own settings and random source, and one network window's
// simulation, so that an original run and a reopened one can go on side by side.
struct TDesignSession {
  TSimulationSettings Settings;
  TRandom Random;
  std::unique_ptr<TSimulation> Simulation =
      std::make_unique<TSimulation>(Settings, Random, FuzzyDecisionModels());

  // Program start and the New command.
  static std::unique_ptr<TDesignSession> New() {
    auto session = std::make_unique<TDesignSession>();
    session->Simulation->NewNetwork();
    return session;
  }

  // A fresh program that opens the design text.
  static std::unique_ptr<TDesignSession> Open(const std::string& text) {
    auto session = std::make_unique<TDesignSession>();
    TLoadedDesign loaded =
        TDesignReader::FromText(text, session->Settings, session->Random, FuzzyDecisionModels());
    loaded.ApplyProgramState(session->Settings, session->Random);
    session->Simulation = std::move(loaded.Simulation);
    return session;
  }

  std::string Text() const { return TDesignWriter::ToText(*Simulation); }
  TNetwork& Network() { return *Simulation->Network; }

  // Ticks as the headless runner works them: a run stopped automatically starts again at once.
  void Run(int ticks) {
    for (int k = 0; k < ticks; ++k) {
      if (!Simulation->IsRunning()) Simulation->StartRun();
      Simulation->Tick();
    }
  }

  void EnableSelfOrganization() {
    Settings.SelfOrganizationEnabled = true;
    Simulation->EnableSelfOrganization();
    Simulation->PartitioningEnabled = true;
    Simulation->MigrationEnabled = true;
    Simulation->CombiningEnabled = true;
    Simulation->ReplicationEnabled = true;
    Simulation->DestructionEnabled = true;
  }
};

// The first line where two design texts differ, or empty when they are the same; keeps test
// failures readable.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  std::istringstream left(expected);
  std::istringstream right(actual);
  std::string a;
  std::string b;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, a));
    const bool moreRight = static_cast<bool>(std::getline(right, b));
    if (!moreLeft && !moreRight) return "the texts differ only in line endings";
    if (a != b || moreLeft != moreRight) {
      return "line " + std::to_string(line) + ":\n  expected: " + a.substr(0, 300) +
             "\n  actual:   " + b.substr(0, 300);
    }
  }
}
