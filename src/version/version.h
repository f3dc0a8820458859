#pragma once

#include <string>

// The build identifier: the release version and the commit the build was made from. Every
// program's --version, the About box, the experiment records and the Python module read it here.

// The release, "1.19".
const char* QuorlaneVersion();

// The full hash of the commit the build was made from, with "-dirty" when tracked files differed
// from it, or "unknown" for a build outside a git checkout.
const char* QuorlaneCommit();

// "1.19 (commit 0123abc...)": version and commit in one line, as records and manifests keep it.
std::string QuorlaneBuildId();

// What --version prints: "PROGRAM 1.19\ncommit 0123abc...\n".
std::string QuorlaneVersionText(const std::string& program);
