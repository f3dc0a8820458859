#pragma once

#include <memory>

#include "design/data.h"

class TDecisionModelFactory;
class TNetwork;
class TRandom;
struct TSimulationSettings;

// Makes the live network of checked design data, exactly as it was saved: every stored field is
// set as it stands, the few fields that always follow from others (radii, link widths, fragment
// sizes) are recomputed, and no model refresh or recomputation runs, so the network continues
// as the saved one would. Building draws nothing from the random source; the network is given
// `decisionModels` for the fragments it makes later (a saved primary's models are restored).
class TDesignNetworkBuilder {
 public:
  static std::unique_ptr<TNetwork> Build(
      const TDesignNetwork& design, const TSimulationSettings& settings, TRandom& random,
      std::shared_ptr<const TDecisionModelFactory> decisionModels);
  // The same, with the histories moved rather than copied.
  static std::unique_ptr<TNetwork> Build(
      TDesignNetwork&& design, const TSimulationSettings& settings, TRandom& random,
      std::shared_ptr<const TDecisionModelFactory> decisionModels);
};
