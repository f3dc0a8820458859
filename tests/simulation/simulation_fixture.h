#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decisions/fuzzy_decisions.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"
#include "simulation/simulation_window.h"

// A window that records what the tick asked of it, and what the simulation looked like then.
class TRecordingWindow : public TSimulationWindow {
 public:
  explicit TRecordingWindow(const TSimulation& simulation) : Simulation(simulation) {}

  void AutomaticStop() override {
    Calls.push_back("stop@" + std::to_string(Simulation.TickCount) +
                    (Simulation.IsRunning() ? " running" : " stopped"));
  }
  void RefreshMenus() override { Calls.push_back("menus"); }
  void RepaintViews() override { Calls.push_back("views"); }

  const TSimulation& Simulation;
  std::vector<std::string> Calls;
};

// A program start and the New command: fresh settings, a fresh generator, one simulation.
class SimulationTest : public ::testing::Test {
 protected:
  void SetUp() override { Simulation.NewNetwork(); }

  TNetwork& Network() { return *Simulation.Network; }
  TNode& NodeAt(int index) { return *Network().Nodes()[static_cast<std::size_t>(index)]; }
  TFragment& FragmentAt(int node, int fragment) {
    return *NodeAt(node).Fragments()[static_cast<std::size_t>(fragment)];
  }

  // A click on a fragment in the fragments view.
  void SelectFragment(int node, int fragment) { ::SelectFragment(Simulation, node, fragment); }

  int RunTicks(int count) {
    int worked = 0;
    for (int k = 0; k < count; ++k) {
      if (Simulation.IsRunning()) ++worked;
      Simulation.Tick();
    }
    return worked;
  }

  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation{Settings, Random, FuzzyDecisionModels()};
};
