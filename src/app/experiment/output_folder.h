#pragma once

#include <string>

// Throws TExperimentError unless the folder can take the experiment's files: it is a folder that
// takes a new file, or it does not exist yet and the nearest folder above it takes one. Nothing
// is left behind.
void CheckOutputFolder(const std::string& folder);

// Makes the folder and its runs/ (and those above it). Throws TExperimentError.
void MakeOutputFolder(const std::string& folder);
