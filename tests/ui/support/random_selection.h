#pragma once

#include <functional>

class TSimulation;

// Sets a random selection on a window's simulation as the views would: nothing, a link, a node,
// a node's fragment or a fragment's cluster, each marked selected in the model. `below(n)` gives
// a number in 0..n-1.
void SelectRandomly(TSimulation& simulation, const std::function<int(int)>& below);
