#include "design/writer.h"

#include <cstddef>

#include "design/error.h"
#include "design/file.h"
#include "design/format.h"
#include "design/network_writer.h"
#include "design/number.h"
#include "design/parser.h"
#include "design/quoted_text.h"
#include "design/text.h"
#include "model/network.h"
#include "model/random.h"
#include "simulation/simulation.h"

namespace {

using TJson = nlohmann::ordered_json;

// The generator is only read, so saving does not disturb its sequence. Its state goes out as
// decimal text: 9007199254740993, one above 2^53, would come back as 9007199254740992 from a
// reader that uses doubles.
TJson ProgramToJson(const TSimulationSettings& settings, const TRandom& random) {
  TJson json;
  json["partitioning_threshold"] = DesignDouble(settings.PartitioningThreshold);
  json["migration_threshold"] = DesignDouble(settings.MigrationThreshold);
  json["combining_threshold"] = DesignDouble(settings.CombiningThreshold);
  json["replication_threshold"] = DesignDouble(settings.ReplicationThreshold);
  json["destruction_threshold"] = DesignDouble(settings.DestructionThreshold);
  json["replication_level"] = settings.ReplicationLevel;
  json["update_ratio"] = settings.UpdateRatio;
  json["replica_synchronization"] = settings.ReplicaSynchronization;
  json["self_organization_enabled"] = settings.SelfOrganizationEnabled;
  json["partition_turn"] = settings.PartitionTurn;
  // A text, because many JSON readers hold numbers as doubles and would round 64 bits.
  json["random_state"] = std::to_string(random.GetState());
  return json;
}

TJson SimulationToJson(const TSimulation& simulation) {
  TJson json;
  json["auto_demands"] = simulation.AutoDemands;
  json["single_fragment"] = simulation.SingleFragment;
  json["same_cluster_demands"] = simulation.SameClusterDemands;
  // ordered_json keeps its members in a vector, so this reference holds only until the next member
  // is added to json; the loop has to finish before that.
  TJson& frequencies = json["frequencies"];
  for (std::size_t k = 0; k < FrequencyKeys.size(); ++k)
    frequencies[FrequencyKeys[k]] = simulation.Frequencies.Values[k];
  // A list of pairs that each start with a string becomes an object, not an array of arrays.
  json["operations"] = {{"partitioning", simulation.PartitioningEnabled},
                        {"migration", simulation.MigrationEnabled},
                        {"combining", simulation.CombiningEnabled},
                        {"replication", simulation.ReplicationEnabled},
                        {"destruction", simulation.DestructionEnabled}};
  json["tick_count"] = simulation.TickCount;
  json["operation_count"] = simulation.OperationCount;
  // Made an array explicitly so that an empty history is written as [] and not as null.
  TJson activity = TJson::array();
  for (const int entry : simulation.ActivityHistory) activity.push_back(entry);
  json["activity_history"] = std::move(activity);
  json["selected_node_index"] = simulation.SelectedNodeIndex;
  json["selected_link_index"] = simulation.SelectedLinkIndex;
  json["selected_fragment_index"] = simulation.SelectedFragmentIndex;
  json["selected_cluster_index"] = simulation.SelectedClusterIndex;
  json["selection_colour"] = simulation.SelectionColour;
  return json;
}

}  // namespace

nlohmann::ordered_json TDesignWriter::ToDocument(const TSimulation& simulation) {
  TJson document;
  document["format"] = DesignFormat::Name;
  document["version"] = DesignFormat::Version;
  document["program"] = ProgramToJson(simulation.Settings, simulation.RandomSource);
  document["simulation"] = SimulationToJson(simulation);
  // Without a network the member is still written, as null.
  document["network"] =
      simulation.Network ? TDesignNetworkWriter::ToJson(*simulation.Network) : TJson(nullptr);
  return document;
}

std::string TDesignWriter::ToText(const TSimulation& simulation) {
  return TDesignText::Format(ToDocument(simulation));
}

void TDesignWriter::Save(const TSimulation& simulation, const std::string& path) {
  // Declared outside the try because the write after it needs the text.
  std::string text;
  try {
    text = ToText(simulation);
    // Checked before the parse, so an oversized text is refused without the cost of reading it
    // back. The message shows whole megabytes rounded down: 10485759 bytes would read as 9 MB.
    if (text.size() > DesignFormat::MaximumFileSize) {
      throw TDesignError("the design would take " + std::to_string(text.size() / (1024 * 1024)) +
                         " MB, more than the " +
                         std::to_string(DesignFormat::MaximumFileSize / (1024 * 1024)) +
                         " MB a design may hold");
    }
    // The result is dropped; the call is made for the TDesignError it throws when the text would
    // not load.
    TDesignParser::ParseText(text);
  } catch (const TDesignError& error) {
    throw TDesignError(QuotedText::Path(path) + ": cannot be saved (" + error.what() + ")");
  }
  // Reached only when the checks have passed. It stands outside the try, so its own errors do not
  // get the prefix above.
  TDesignFile::WriteAtomically(path, text);
}
