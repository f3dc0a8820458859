/*
 * Joins the release text fixed at compile time and the commit from QuorlaneBuildCommit into a
 * one-line and a two-line form.
 */
#include "version/version.h"

#include "version/build_commit.h"

const char* QuorlaneVersion() {
  return QUORLANE_VERSION_TEXT;
}

const char* QuorlaneCommit() {
  return QuorlaneBuildCommit();
}

std::string QuorlaneBuildId() {
  return std::string(QuorlaneVersion()) + " (commit " + QuorlaneCommit() + ")";
}

std::string QuorlaneVersionText(const std::string& program) {
  return program + " " + QuorlaneVersion() + "\ncommit " + QuorlaneCommit() + "\n";
}
