#pragma once

#include <string>
#include <vector>

struct TExperiment;
struct TExperimentPlan;

// manifest.json of the output folder: what made these results and where. A copy of the
// experiment file, this program's version and commit, the date (UTC) and the host, the SHA-256 of
// every design the runs read, and the command. Unlike the tables it differs from one session to
// the next (the date, the host, the command), so it is left out of every byte-for-byte comparison.
std::string ManifestJson(const TExperiment& experiment, const TExperimentPlan& plan,
                         const std::vector<std::string>& command);
