// The model invariant checker of the simulation tests, built into the UI test helpers too so
// the window tests check the same invariants after driving the windows.
#include "simulation/model_invariants.cpp"
