#pragma once

#include <nlohmann/json.hpp>

class TSimulation;

// The final model state as one JSON object: the clock and operation count, the histories and
// extremes, every node with its fragments and clusters, every link, and the routing tables.
// Per-node arrays have one entry per node, in node-index order; ids name nodes and links.
nlohmann::ordered_json SimStateJson(const TSimulation& simulation);
