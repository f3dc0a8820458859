#pragma once

#include <nlohmann/json.hpp>

class TNetwork;

// The "network" member of a design: nodes with their fragments, clusters and decision models,
// links, routing tables, histories, counters and the model's selection, exactly as they stand
// (nothing is recomputed). Throws TDesignError when the network cannot be written faithfully
// (a value that is not a finite number, a routing table or copy list that names an element the
// network no longer holds).
class TDesignNetworkWriter {
 public:
  static nlohmann::ordered_json ToJson(const TNetwork& network);
};
