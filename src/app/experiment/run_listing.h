#pragma once

#include <ostream>

struct TExperiment;
struct TExperimentPlan;
struct TRecordReuse;

// What --list prints: every planned run with its combination, settings, seed and whether its
// record is done, then how many are done and to run, and the time the rest would take on the
// given number of jobs, estimated from a short probe of the first run still to work (a few
// ticks of it, timed; nothing is written).
void ListRuns(const TExperiment& experiment, const TExperimentPlan& plan, const TRecordReuse& reuse,
              int jobs, std::ostream& out);

// "45 s", "12 min", "3.5 h": a duration in seconds as a person reads it.
std::string ReadableDuration(double seconds);
