#pragma once

// Defined in the file the build writes before every compile (cmake/write_build_commit.cmake), so
// that a new commit is picked up without configuring again; only that file is compiled anew.
const char* QuorlaneBuildCommit();
