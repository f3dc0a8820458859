#pragma once

#include "app/sim/sim_options.h"

// The files a run reads and writes must be distinct: no output may name the --network input
// or another output, also not through another spelling, a symbolic link or a hard link. Throws
// TSimUsageError naming both options and the file. Standard output ("-") is not a file.
void CheckSimFileNames(const TSimOptions& options);
