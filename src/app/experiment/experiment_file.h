#pragma once

#include <string>

#include "app/experiment/experiment.h"

// Reads an experiment file (TOML): the base options, the ticks, the warm-up, the settings to
// vary, the replications or seeds, the output folder and the Slurm settings. Every value is
// checked as quorlane-sim checks its options, and every design the file names is opened once.
// Relative paths in the file count from the file's folder. Throws TExperimentError with one line
// "FILE:LINE:COLUMN: PLACE: problem"; nothing is written.
TExperiment ReadExperimentFile(const std::string& path);

// The same for a text that stands for the file at path.
TExperiment ParseExperimentText(const std::string& text, const std::string& path);
