/*
 * Turns a simulation's network and selection into compressed JSON and back. Taking writes the
 * document through the design writer, stores it with the selection, then hashes it again without
 * the selection, so that two snapshots can be compared by ModelKey. Restoring unpacks the text,
 * fills in a current program part, parses it, builds a new network and then selects by index. A
 * writer error gives an empty snapshot, which restoring refuses.
 */
#include "ui/undo/window_snapshot.h"

#include <QtGlobal>
#include <functional>
#include <string>

#include "design/error.h"
#include "design/network_builder.h"
#include "design/parser.h"
#include "design/writer.h"
#include "model/network.h"
#include "model/random.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"

namespace {

using TJson = nlohmann::ordered_json;

}  // namespace

void DropSelectionMembers(TJson& json) {
  if (json.is_object()) {
    for (auto member = json.begin(); member != json.end();) {
      const std::string& key = member.key();
      if (key.rfind("selected", 0) == 0 || key == "selection_colour") {
        // erase returns the next member, so this branch must not advance the iterator again.
        member = json.erase(member);
      } else {
        DropSelectionMembers(member.value());
        ++member;
      }
    }
  } else if (json.is_array()) {
    for (TJson& item : json) DropSelectionMembers(item);
  }
}

TWindowSnapshot TakeWindowSnapshot(const TSimulation& simulation) {
  TWindowSnapshot snapshot;
  try {
    TJson document = TDesignWriter::ToDocument(simulation);
    document.erase("program");
    const std::string text = document.dump();
    snapshot.Design = qCompress(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Must follow the compression above, or the stored design would lose its selection.
    DropSelectionMembers(document);
    snapshot.ModelKey = std::hash<std::string>{}(document.dump());
    snapshot.RandomState = simulation.RandomSource.GetState();
  } catch (const TDesignError&) {
    return {};
  }
  return snapshot;
}

bool RestoreWindowSnapshot(TSimulation& simulation, const TWindowSnapshot& snapshot) {
  if (snapshot.IsEmpty()) return false;
  try {
    const QByteArray text = qUncompress(snapshot.Design);
    nlohmann::json document = nlohmann::json::parse(text.constBegin(), text.constEnd());
    // The reader checks a whole design: the program-wide part is the current one, unused.
    document["program"] =
        nlohmann::json::parse(TDesignWriter::ToDocument(simulation)["program"].dump());
    const TDesign design = TDesignParser::ParseDocument(document);
    std::unique_ptr<TNetwork> network;
    if (design.Network) {
      // Built aside first, so an error thrown while parsing or building leaves the simulation's
      // present network in place.
      network = TDesignNetworkBuilder::Build(*design.Network, simulation.Settings,
                                             simulation.RandomSource, simulation.DecisionModels);
      if (simulation.Network) network->PathInfoMode = simulation.Network->PathInfoMode;
    }
    // Replaces the network object, so pointers into the old one do not carry over; the indices
    // below refer to the new one.
    simulation.Network = std::move(network);
    RestoreSelectionIndices(
        simulation,
        {design.Simulation.SelectedNodeIndex, design.Simulation.SelectedLinkIndex,
         design.Simulation.SelectedFragmentIndex, design.Simulation.SelectedClusterIndex});
  } catch (const TDesignError& error) {
    qWarning("undo snapshot cannot be restored: %s", error.what());
    return false;
  } catch (const nlohmann::json::exception& error) {
    qWarning("undo snapshot cannot be restored: %s", error.what());
    return false;
  }
  return true;
}
