#pragma once

#include <QStringList>

struct TSimulationSettings;

// The program-wide settings that differ between two states, one line each, named as the user
// knows them, with the old and the new value ("Migration threshold: 50 -> 60"); none when all
// agree. A design restores these for the whole program when it is opened.
QStringList ProgramSettingChanges(const TSimulationSettings& before,
                                  const TSimulationSettings& after);
