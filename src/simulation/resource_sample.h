#pragma once

#include <vector>

// The arithmetic of one resource-usage sample from the nodes' and the links' current
// utilizations: a third of the node average plus two thirds of the link average, truncated.
// Each average sums with truncation at every step and divides in integers; an empty list has
// the average 0.
int ResourceUsage(const std::vector<float>& nodeUtilizations,
                  const std::vector<float>& linkUtilizations);

// The usage of a tick in which a self-organization cycle ran, with the cycle's activity in
// percent: half of the activity is added and the result truncated.
int ResourceUsageWithActivity(int usage, int activity);
