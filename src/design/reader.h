#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "design/loaded.h"

class TDecisionModelFactory;
class TRandom;
struct TSimulationSettings;

// Reads a network design. Everything in the file is checked before anything is built, and
// nothing outside the result is changed (the program's settings and random source are only
// referenced; ApplyProgramState installs the saved ones). The loaded simulation and its network
// have the fragments they make later given decision models by `decisionModels`. A file that cannot
// be read, is not a design, comes from a newer format version or holds inconsistent data throws
// TDesignError with one line naming the file and what is wrong.
class TDesignReader {
 public:
  static TLoadedDesign Load(const std::string& path, TSimulationSettings& settings, TRandom& random,
                            std::shared_ptr<const TDecisionModelFactory> decisionModels);
  // The same for a design's text, or for a file open at its start (read in pieces, without
  // holding its text); the message of an error names no file.
  static TLoadedDesign FromText(const std::string& text, TSimulationSettings& settings,
                                TRandom& random,
                                std::shared_ptr<const TDecisionModelFactory> decisionModels);
  static TLoadedDesign FromFile(std::FILE* file, TSimulationSettings& settings, TRandom& random,
                                std::shared_ptr<const TDecisionModelFactory> decisionModels);
};
