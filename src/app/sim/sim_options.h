#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "simulation/decision_settings.h"
#include "simulation/frequencies.h"
#include "simulation/network_generator.h"
#include "simulation/run_metrics.h"
#include "simulation/stop_condition.h"

// What the command line of quorlane-sim asks for. Options that were not given stay empty and
// leave the state they name as the start of the program (or a loaded design) has it.
struct TSimOptions {
  static constexpr int DefaultTicks = 100;

  int Ticks = DefaultTicks;
  std::optional<bool> AutoDemands;
  std::optional<bool> SingleFragment;
  std::optional<bool> SameClusterDemands;
  std::optional<bool> SelfOrganization;
  // The operation switches to turn on, as letters out of "pmcrd".
  std::optional<std::string> Operations;
  // In the frequencies dialog's order, as entered (sim_setup holds them to the dialog's bounds).
  std::optional<TFrequencies> Frequencies;
  // Partitioning, migration, combining, replication, destruction.
  std::optional<std::array<int, 5>> Thresholds;
  std::optional<int> ReplicationLevel;
  std::optional<int> UpdateRatio;
  std::optional<int> ReplicaSynchronization;
  // Node id and fragment id.
  std::optional<std::array<int, 2>> Select;
  // Changes to the decision models, made after the other set-up steps.
  TDecisionModelSettings Models;
  // A saved network design to start from instead of the default network, and the file the
  // final state is saved to as a design.
  std::optional<std::string> NetworkPath;
  std::optional<std::string> SavePath;
  // A generated network instead of the default one (--generate), and the recipe the
  // --generate-... options fill; RecipeOption names the first of those that was given.
  bool Generate = false;
  TNetworkRecipe Recipe;
  std::optional<std::string> RecipeOption;
  // The generator starts from a state derived from this seed, also over a saved design's.
  std::optional<std::uint64_t> Seed;
  // "-" is standard output.
  std::optional<std::string> TracePath;
  std::optional<std::string> StatePath;
  // Every migration and replication decision, as CSV.
  std::optional<std::string> DecisionsPath;
  // The sampled metrics: the file, the sampling period in ticks and what is sampled.
  std::optional<std::string> MetricsPath;
  int MetricsEvery = 1;
  TMetricSelection Metrics;
  // The run ends after the first tick at which one of these holds.
  std::vector<TStopCondition> StopWhen;
  bool Help = false;
  bool Version = false;
};

// Bad input to quorlane-sim: a command line, or options that do not fit the network they set up.
// The message names the option and what is wrong; it carries no program-name prefix.
using TSimUsageError = TUsageError;

// Reads the arguments that follow the program name. Throws TSimUsageError on an unknown option,
// a missing or malformed value or a number out of range. With --help (or else --version)
// anywhere, the other arguments are not examined and Help (Version) is set.
TSimOptions ParseSimOptions(const std::vector<std::string>& arguments);

// Throws TSimUsageError when options that are each fine do not go together: a --generate-...
// option without --generate, or --generate with --network. ParseSimOptions leaves this to the
// session, so that each option can also be checked on its own.
void CheckSimOptionsTogether(const TSimOptions& options);

// The text that --help prints.
std::string SimUsageText();

// Every option, in the order --help lists them: the Python module takes its keywords from here.
std::vector<TOptionInfo> SimOptionList();
