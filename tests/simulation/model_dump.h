#pragma once

#include <string>

class TSimulation;

// Every field of a simulation's model, written out so that two models compare equal exactly
// when each field holds the same value (floats by their bits): the window state, the network
// with its routing tables and histories, every node, link, fragment, cluster and demand entry.
std::string DumpModel(const TSimulation& simulation);
