#pragma once

#include <map>
#include <string>
#include <vector>

// A design a run reads, by the path its command names and the SHA-256 of its bytes.
struct TDesignDigest {
  std::string Path;
  std::string Sha256;
};

// What a run's result depends on, as digests. Digest covers the build that works the run, its
// options (order-independent; the last of a repeated option counts, as quorlane-sim takes it),
// its seed and ticks among them, and the bytes of every design it reads: a record is reused only
// for the same Digest. Settings covers the options alone, designs by path: a record of the same
// Settings but another Digest is this run made by another build or of another design's bytes.
struct TRunIdentity {
  std::string Digest;
  std::string Settings;
  std::string Build;
  std::vector<TDesignDigest> Designs;
};

// The SHA-256 of every design file, by the path the runs' commands name it.
using TDesignDigests = std::map<std::string, std::string>;

// Whether the value of this option ("--network") names a design file the run reads.
bool NamesDesign(const std::string& option);

// Reads the design and adds its digest, once per path. Throws TExperimentError naming the file
// when it cannot be read.
void AddDesignDigest(const std::string& path, TDesignDigests& designs);

// The identity of a run with these quorlane-sim arguments ("--name", "value", ...), whose designs
// are all in designs (otherwise throws TExperimentError).
TRunIdentity IdentifyRun(const std::vector<std::string>& arguments, const std::string& build,
                         const TDesignDigests& designs);
