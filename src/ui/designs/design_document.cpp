#include "ui/designs/design_document.h"

#include <functional>
#include <string>

#include "design/error.h"
#include "design/writer.h"
#include "simulation/simulation.h"
#include "ui/undo/window_snapshot.h"

void TDesignDocument::MarkUnchanged(const TSimulation& simulation, const QString& fileName) {
  if (!fileName.isEmpty()) Name = fileName;
  Unchanged = Fingerprint(simulation);
  Changed = false;
}

void TDesignDocument::Discard() {
  Unchanged.reset();
  Changed = false;
}

bool TDesignDocument::IsModified(const TSimulation& simulation) {
  if (Changed) return true;
  if (!Unchanged) return false;
  Changed = Fingerprint(simulation) != Unchanged;
  return Changed;
}

std::optional<std::size_t> TDesignDocument::Fingerprint(const TSimulation& simulation) {
  try {
    nlohmann::ordered_json document = TDesignWriter::ToDocument(simulation);
    document["program"].erase("random_state");
    document["program"].erase("partition_turn");
    // What is selected is no change of the design.
    DropSelectionMembers(document);
    return std::hash<std::string>{}(document.dump());
  } catch (const TDesignError&) {
    // A design that cannot be written has no fingerprint; it never matches a saved one.
    return std::nullopt;
  }
}
