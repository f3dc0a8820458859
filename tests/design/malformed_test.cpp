/*
 * Loads damaged designs from the fixture folder and demands one exact message for each, with the
 * program's settings and random state left as they were. A table pairs the broken files with their
 * messages, a helper turns each load into a string, and a state object with unusual values shows
 * whether a refused load wrote anything. The other tests check that intact designs are written
 * back byte for byte, that loading by path agrees with reading the text, and that generated
 * designs are refused just past the size limits and open at them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "decisions/fuzzy_decisions.h"
#include "design/error.h"
#include "design/reader.h"
#include "design/writer.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// The same joined path goes to the loader and into the expected message, because the reader
// repeats the path as it was given. The closing slash lets file names be appended directly.
const std::string Designs = std::string(QUORLANE_DESIGN_FIXTURES) + "/";

// File is a bare name inside the broken folder, since it is compared with the names found there;
// the test adds the path and ": " in front of Problem.
struct TBrokenDesign {
  const char* File;
  const char* Problem;  // what the message says after the file name
};

// Every way a design file can be wrong, with the one line the reader gives for it.
const TBrokenDesign BrokenDesigns[] = {
    {"empty.net", "is not a network design (the file is empty)"},
    {"not-json.net", "is not a network design (not valid JSON at line 1, column 1)"},
    {"truncated.net", "is not a network design (not valid JSON at line 147, column 42)"},
    {"other-json.net", "is not a network design (no \"format\": \"quorlane-network-design\")"},
    {"wrong-format.net", "is not a network design (no \"format\": \"quorlane-network-design\")"},
    {"deeply-nested.net", "is not a network design (nested too deeply)"},
    {"newer-version.net",
     "was saved by a newer version of Quorlane (design format version 2; this program reads up "
     "to version 1)"},
    {"missing-member.net", "network.nodes[0].x: is missing"},
    {"wrong-type.net", "simulation.tick_count: is a text, expected an integer"},
    {"fractional-integer.net",
     "network.nodes[0].processor_capacity: is a number with a fraction, expected an integer"},
    {"demand-out-of-range.net",
     "network.nodes[0].fragments[0].clusters[0].demand[0]: 150 is out of range 0..100"},
    {"zero-link-delay.net", "network.links[0].delay: 0 is out of range 1..999"},
    {"processors-not-power-of-two.net", "network.nodes[0].processors: 3 is not a power of two"},
    {"centre-out-of-range.net",
     "network.nodes[0].fragments[0].migration_model.local_load_centre: 95 is out of range 10..90"},
    {"rule-term-out-of-range.net",
     "network.nodes[0].fragments[0].replication_model.rules[2].output_terms[4]: 5 is out of "
     "range 0..4"},
    {"bad-random-state.net", "program.random_state: \"-5\" is not a 64-bit unsigned number"},
    {"replication-threshold-mismatch.net",
     "program.replication_threshold: must be 100 - replication_level (50)"},
    {"short-activity-history.net", "simulation.activity_history: has 999 entries, expected 1000"},
    {"histories-differ.net",
     "network.resource_history: has 2 entries but the response history has 3 (one of each per "
     "tick)"},
    {"ten-nodes.net", "network.nodes: has 10 nodes, but a network holds at most nine"},
    {"duplicate-node-id.net", "network.nodes[1].id: node id 1 is used twice"},
    {"unissued-node-id.net",
     "network.nodes[1].id: node id 2 was never issued (node_id_counter is 1)"},
    {"link-to-missing-node.net", "network.links[0].b: link 1 ends at node 7, which does not exist"},
    {"link-to-itself.net", "network.links[0].b: link 1 joins node 1 to itself"},
    {"node-links-mismatch.net",
     "network.nodes[0].links: must list exactly the links that end at node 1"},
    {"route-over-unknown-link.net", "network.path_links[0][1][0]: link 9 does not exist"},
    {"route-through-unknown-node.net", "network.path_nodes[0][1][0]: 5 is out of range 0..1"},
    {"unknown-copy.net",
     "network.nodes[0].fragments[0].copies[0]: there is no fragment on node 2, position 9"},
    {"one-sided-copy.net",
     "network.nodes[0].fragments[0].copies: the copy on node 2, position 1 does not list the same "
     "copies (copies must list each other)"},
    {"two-primaries.net",
     "network.nodes[0].fragments[0].copies: the copies of fragment 10 have 2 primaries, expected "
     "exactly one"},
    {"copy-with-other-id.net",
     "network.nodes[0].fragments[0].copies: the copy on node 2, position 1 has id 99, not 10"},
    {"replica-with-models.net",
     "network.nodes[1].fragments[1].migration_model: a replica has no decision models"},
    {"primary-without-models.net", "network.nodes[0].fragments[0].replication_model: is missing"},

    // Hostile files: what a reader that trusts the library or the value ranges too far lets
    // through (a crash, a silently chosen duplicate, undefined arithmetic in the first tick).
    {"number-beyond-double.net",
     "is not a network design (a number out of range at line 1, column 50)"},
    {"duplicate-key.net", "network: is given twice (a name appears once in an object)"},
    {"duplicate-nested-key.net",
     "network.nodes[0].fragments[0].clusters[0].size: is given twice (a name appears once in an "
     "object)"},
    {"huge-average-demand.net",
     "network.nodes[0].fragments[0].average_demand: 3.4e+38 is out of range 0.0..150.0"},
    {"huge-slowest-response.net",
     "network.slowest_response: 2147483647 is out of range 0..1000000"},
    {"huge-operation-count.net",
     "simulation.operation_count: 2147483647 is out of range 0..1000000"},
    {"huge-fragment-counter.net",
     "network.nodes[0].fragment_counter: 2147483647 is out of range 0..1000000000"},
    {"huge-cluster-size.net",
     "network.nodes[0].fragments[0].clusters[0].size: 10000 is out of range 0..100"},
    {"huge-utilization-total.net",
     "network.nodes: the utilizations of the nodes add up to more than 1000000000"},
    // Text from the file is quoted escaped and cut short: no forged second line, no terminal
    // escape, no message as long as the file.
    {"escaped-random-state.net",
     "program.random_state: \"1\\nprogram.update_ratio: \\x1b[31mfine\" is not a 64-bit "
     "unsigned number"},
    {"long-random-state.net",
     "program.random_state: \"999999999999999999999999999999999999999999999999999999999999\"... "
     "is not a 64-bit unsigned number"},
    {"escaped-duplicate-key.net",
     "program.x\\x1b]0;pwn\\x07: is given twice (a name appears once in an object)"},
    // The document ends where the text ends: a NUL byte does not end it early.
    {"nul-after-design.net", "is not a network design (not valid JSON at line 34, column 1)"},
    {"nul-in-design.net", "is not a network design (not valid JSON at line 32, column 18)"},
};

// A program whose state differs from the defaults, to show that a refused design changes none
// of it.
struct TProgramState {
  TSimulationSettings Settings;
  TRandom Random;
  TProgramState() {
    Settings.SetReplicationLevel(70);
    Settings.UpdateRatio = 20;
    Settings.PartitionTurn = true;
    Random.SetState(987654321);
  }
  // Compares with a second object from the same constructor, so the special values are written
  // down once. A setting is watched just when it is listed here: a new one that loading could
  // touch needs its own line. The generator is compared by its state, which shows whether loading
  // replaced it.
  bool Unchanged() const {
    const TProgramState fresh;
    return Settings.PartitioningThreshold == fresh.Settings.PartitioningThreshold &&
           Settings.ReplicationThreshold == fresh.Settings.ReplicationThreshold &&
           Settings.ReplicationLevel == fresh.Settings.ReplicationLevel &&
           Settings.UpdateRatio == fresh.Settings.UpdateRatio &&
           Settings.ReplicaSynchronization == fresh.Settings.ReplicaSynchronization &&
           Settings.SelfOrganizationEnabled == fresh.Settings.SelfOrganizationEnabled &&
           Settings.PartitionTurn == fresh.Settings.PartitionTurn &&
           Random.GetState() == fresh.Random.GetState();
  }
};

// Drops the loaded design and keeps the outcome as a string. The program is passed by reference so
// that the caller can check it afterwards, and an exception other than TDesignError escapes and
// fails the test.
std::string LoadError(const std::string& path, TProgramState& program) {
  try {
    TDesignReader::Load(path, program.Settings, program.Random, FuzzyDecisionModels());
  } catch (const TDesignError& error) {
    return error.what();
  }
  return "(opened)";
}

TEST(DesignMalformed, EveryBrokenFileGivesItsMessageAndChangesNothing) {
  // The folder and the table are checked in both directions. This loop finds a fixture without a
  // row; the next one finds a row without a fixture, because the message would then be that the
  // file cannot be read.
  for (const auto& entry : std::filesystem::directory_iterator(Designs + "broken")) {
    const std::string name = entry.path().filename().string();
    const bool listed =
        std::any_of(std::begin(BrokenDesigns), std::end(BrokenDesigns),
                    [&](const TBrokenDesign& broken) { return name == broken.File; });
    EXPECT_TRUE(listed) << "the fixture " << name << " has no case in the table";
  }

  for (const TBrokenDesign& broken : BrokenDesigns) {
    const std::string path = Designs + "broken/" + broken.File;
    // A new state for each file, so that a change is reported against the design that made it and
    // does not carry over to the next.
    TProgramState program;
    // The whole message is compared, so the path, the place in the document and the wording are
    // all part of what the reader promises. A changed wording in the reader means a changed row in
    // the table.
    EXPECT_EQ(LoadError(path, program), path + ": " + broken.Problem);
    EXPECT_TRUE(program.Unchanged()) << broken.File;
  }
}

TEST(DesignMalformed, UnreadableFilesAreNamed) {
  TProgramState program;
  const std::string missing = Designs + "no-such-design.net";
  // The part in brackets is the system's own wording for a missing file.
  EXPECT_EQ(LoadError(missing, program), missing + ": cannot be read (No such file or directory)");
  // On Linux a folder can be opened for reading and fails at the first read, so a check of the
  // opening alone would not notice it.
  EXPECT_EQ(LoadError(Designs + "broken", program),
            Designs + "broken: cannot be read (it is a folder)");
  EXPECT_TRUE(program.Unchanged());
}

// Designs written by this version open, change none of the program's state on their own, and
// are written back byte for byte. wrapped-split-ids.net comes from a run whose partitioning
// chains carried fragment ids past the int range, so they wrapped to negative values.
TEST(DesignMalformed, TheIntactFixturesOpenAndWriteBackUnchanged) {
  for (const char* name : {"small.net", "self-organized.net", "wrapped-split-ids.net"}) {
    // Each file is loaded twice. This first load goes into a state with unusual values, to show
    // that a successful load leaves it alone; the second, into default objects, goes on to be
    // written back.
    TProgramState program;
    const std::string path = Designs + name;
    EXPECT_EQ(LoadError(path, program), "(opened)");
    EXPECT_TRUE(program.Unchanged()) << "opening leaves installing the program state to the caller";

    TSimulationSettings settings;
    TRandom random;
    TLoadedDesign loaded = TDesignReader::Load(path, settings, random, FuzzyDecisionModels());
    // Loading does not install the program state held in the file, so this has to come before
    // writing: the text must match in its program section as well.
    loaded.ApplyProgramState(settings, random);
    // Binary mode keeps line ends as they are on disk, which a comparison byte for byte needs.
    std::ifstream file(path, std::ios::binary);
    // The parentheses around the first iterator make this a variable; without them the statement
    // would declare a function named text.
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(TDesignWriter::ToText(*loaded.Simulation), text) << name;
  }
}

// Every fixture, read from its file in pieces, opens as its text does or is refused with the
// same message.
TEST(DesignMalformed, AFileReadsAsItsText) {
  int files = 0;
  // The walk goes down into the broken folder too, so refused and intact designs are both
  // compared. Folders themselves are skipped.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Designs)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    TProgramState fromFile;
    std::string loaded = LoadError(path, fromFile);
    // Load puts the path in front of its message and FromText has none to put there. rfind from
    // position 0 tests whether the string starts with the path; the two extra characters cut are
    // ": ". "(opened)" does not start that way and stays whole.
    if (loaded.rfind(path + ": ", 0) == 0) loaded = loaded.substr(path.size() + 2);
    std::string fromText = "(opened)";
    try {
      TProgramState program;
      TDesignReader::FromText(text, program.Settings, program.Random, FuzzyDecisionModels());
    } catch (const TDesignError& error) {
      fromText = error.what();
    }
    EXPECT_EQ(loaded, fromText) << path;
    ++files;
  }
  // With no files found the loop would compare nothing and the test would pass, so a minimum is
  // required.
  EXPECT_GT(files, 40);
}

// Designs larger than the work of a tick allows: more clusters in all, more fragments on a node.
TEST(DesignMalformed, MoreClustersOrFragmentsThanTheLimitsAreRefused) {
  std::ifstream file(Designs + "small.net", std::ios::binary);
  const nlohmann::json small = nlohmann::json::parse(file);
  // Each of the two nodes holds `count` fragments of `clusters` clusters, all primaries.
  const auto design = [&small](int count, int clusters) {
    nlohmann::json made = small;
    // The ids run on from the first node to the second, so no two fragments share one: with three
    // fragments on each node they are 10 to 15.
    int id = 10;
    for (auto& node : made["network"]["nodes"]) {
      // The first fragment of each node serves as the pattern. Its copies are cleared and it is
      // marked a primary, because the fragments they name are dropped below and copies must list
      // each other. It has to bring its decision models along, as a primary without them is
      // refused.
      nlohmann::json fragment = node["fragments"][0];
      fragment["copies"] = nlohmann::json::array();
      fragment["replica"] = false;
      // Taken by value before the list is emptied on the next line; a reference would be left
      // pointing at a cluster that is gone.
      const nlohmann::json cluster = fragment["clusters"][0];
      fragment["clusters"] = nlohmann::json::array();
      for (int k = 0; k < clusters; ++k) {
        fragment["clusters"].push_back(cluster);
        fragment["clusters"].back()["id"] = k;
      }
      node["fragments"] = nlohmann::json::array();
      for (int f = 0; f < count; ++f) {
        fragment["id"] = id++;
        node["fragments"].push_back(fragment);
      }
    }
    return made;
  };
  TProgramState program;
  // All calls share one program, so the single check at the end covers the refused and the opened
  // designs together.
  const auto open = [&program](const nlohmann::json& document) {
    try {
      TDesignReader::FromText(document.dump(), program.Settings, program.Random,
                              FuzzyDecisionModels());
    } catch (const TDesignError& error) {
      return std::string(error.what());
    }
    return std::string("(opened)");
  };
  // 2 nodes with 3 fragments of 400 clusters make 2400. The count stands at 1200 after the first
  // node and at exactly 2000 after two fragments of the second, so the complaint names that node's
  // third fragment.
  nlohmann::json clusters = design(3, 400);
  EXPECT_EQ(open(clusters),
            "network.nodes[1].fragments[2].clusters: too many clusters in the design (at most "
            "2000)");
  // Emptying that fragment leaves exactly 2000 clusters, the most allowed, and shows that a
  // fragment without clusters is accepted.
  clusters["network"]["nodes"][1]["fragments"][2]["clusters"] = nlohmann::json::array();
  EXPECT_EQ(open(clusters), "(opened)");
  // One cluster in each fragment keeps the total at 402, far below the cluster limit, so the
  // fragment limit is what refuses this design.
  EXPECT_EQ(open(design(201, 1)), "network.nodes[0].fragments: has 201 entries, expected 0 to 200");
  // 400 fragments in all still open, as the limit of 200 holds for each node by itself.
  EXPECT_EQ(open(design(200, 1)), "(opened)");
  EXPECT_TRUE(program.Unchanged());
}

}  // namespace
