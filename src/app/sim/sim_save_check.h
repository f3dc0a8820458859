#pragma once

class TSimulation;

// Refuses before the first tick a run whose final state could not be saved as a design: one
// whose histories would grow longer than a design holds, or whose design would be larger than
// a design file may be even if every new history entry took the fewest characters. Throws
// TSimUsageError naming --ticks.
void CheckSaveAfterTicks(const TSimulation& simulation, int ticks);
