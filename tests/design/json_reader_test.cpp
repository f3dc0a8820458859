/*
 * Feeds short JSON texts to the design reader's first stage and compares what comes out, or the
 * exact complaint, with the expected result. The limit cases pass lowered limits through one
 * helper that turns a refusal into a string, so success and failure are compared in the same way.
 * Later cases look at the document and at the histories held beside it, and check that a stream
 * gives the same answer as the text in memory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "design/error.h"
#include "design/json_reader.h"

namespace {

// Gives the message of a refusal, or "(read)" when nothing was thrown. Just TDesignError is
// caught, so another exception escapes and fails the calling test.
std::string ReadError(const std::string& text, const TDesignJsonLimits& limits) {
  try {
    TDesignJsonReader::Read(text, limits);
  } catch (const TDesignError& error) {
    return error.what();
  }
  return "(read)";
}

// The limits that keep a hostile file from exhausting memory, each at its edge, with small
// limits in place of the format's (which take tens of megabytes to reach).
TEST(DesignJsonReader, LimitsHoldAtTheirEdge) {
  TDesignJsonLimits limits;
  limits.Nesting = 3;
  // The outermost container counts too: a list around four others makes 5 and is read, one around
  // five makes 6 and is refused.
  limits.Containers = 5;
  limits.ListLength = 4;
  // A limit broken in the outermost list gives the general message, one broken further in gives
  // its path. The column is that of the offending token: in "[1, 2e400]" the number starts at
  // column 5, and "[1, 2" breaks off one past its five characters, at column 6.
  const struct {
    const char* Text;
    const char* Result;
  } cases[] = {
      {"[[[]]]", "(read)"},
      {"[[[[]]]]", "is not a network design (nested too deeply)"},
      {"{\"a\": {\"b\": {\"c\": {}}}}", "is not a network design (nested too deeply)"},
      {"[[], [], {}, []]", "(read)"},
      {"[[], [], {}, [], []]", "is not a network design (more than 5 objects and lists)"},
      {"[1, 2, 3, 4]", "(read)"},
      {"[1, 2, 3, 4, 5]", "is not a network design (a list of more than 4 entries)"},
      {"[[1, 2, 3, 4, 5]]", "[0]: has more than 4 entries"},
      {"{\"a\": {\"b\": [1, 2, 3, 4, 5]}}", "a.b: has more than 4 entries"},
      {"{\"a\": [{}, {\"b\": 1, \"b\": 2}]}",
       "a[1].b: is given twice (a name appears once in an object)"},
      {"[1, 2e400]", "is not a network design (a number out of range at line 1, column 5)"},
      {"[1, 2", "is not a network design (not valid JSON at line 1, column 6)"},
  };
  for (const auto& item : cases) EXPECT_EQ(ReadError(item.Text, limits), item.Result) << item.Text;
}

}  // namespace

namespace {

TEST(DesignJsonReader, MembersAndValuesAreCounted) {
  TDesignJsonLimits limits;
  // Three members in one object stay within the total of 3, so this limit alone refuses them. With
  // "a", "b", "c" and "d" spread over two objects it is the total that is passed.
  limits.MembersPerObject = 2;
  limits.Members = 3;
  // Lists count as values beside their entries: [[1, 2], [3, 4], 5] is 3 lists and 5 numbers,
  // which makes 8, while putting the 5 in its own list makes 9.
  limits.Values = 8;
  const struct {
    const char* Text;
    const char* Result;
  } cases[] = {
      {"{\"a\": 1, \"b\": 2}", "(read)"},
      {"{\"a\": 1, \"b\": 2, \"c\": 3}",
       "is not a network design (an object of more than 2 members)"},
      {"[{\"a\": 1, \"b\": 2, \"c\": 3}]", "[0]: has more than 2 members"},
      {"{\"a\": {\"b\": 1, \"c\": 2}}", "(read)"},
      {"{\"a\": {\"b\": 1, \"c\": 2}, \"d\": 3}",
       "is not a network design (more than 3 object members)"},
      {"[[1, 2], [3, 4], 5]", "(read)"},
      {"[[1, 2], [3, 4], [5]]", "is not a network design (more than 8 values)"},
  };
  for (const auto& item : cases) EXPECT_EQ(ReadError(item.Text, limits), item.Result) << item.Text;
}

// The network's histories are read as plain numbers beside the document, which keeps an empty
// list in their place; the first entry that is not a sample is kept with its position.
TEST(DesignJsonReader, HistoriesAreReadApart) {
  const TDesignJson json = TDesignJsonReader::Read(
      "{\"network\": {\"response_history\": [1, 2, 3], \"resource_history\": [4, -5, 6, [7]]},"
      " \"response_history\": [8]}");
  ASSERT_TRUE(json.ResponseHistory.has_value());
  EXPECT_EQ(json.ResponseHistory->Values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(json.ResponseHistory->Entries, 3u);
  EXPECT_FALSE(json.ResponseHistory->FirstOddEntry.has_value());
  ASSERT_TRUE(json.ResourceHistory.has_value());
  // Collecting stops at the first odd entry, so 6 is left out although it is a plain number.
  // Entries still counts all four, the inner list as one.
  EXPECT_EQ(json.ResourceHistory->Values, (std::vector<int>{4}));
  EXPECT_EQ(json.ResourceHistory->Entries, 4u);
  EXPECT_EQ(json.ResourceHistory->FirstOddEntry, 1u);
  EXPECT_EQ(json.ResourceHistory->OddEntry, -5);
  EXPECT_EQ(json.Document["network"]["response_history"], nlohmann::json::array());
  // The name alone does not make a history: outside "network" the list stays in the document.
  EXPECT_EQ(json.Document["response_history"], nlohmann::json::array({8}));

  TDesignJsonLimits limits;
  limits.ListLength = 4;
  // Entries read apart still obey the list limit and the check for repeated names, and are named
  // by their path.
  EXPECT_EQ(ReadError("{\"network\": {\"resource_history\": [1, 2, 3, 4, 5]}}", limits),
            "network.resource_history: has more than 4 entries");
  EXPECT_EQ(ReadError("{\"network\": {\"response_history\": [1, {\"a\": 1, \"a\": 2}]}}", limits),
            "network.response_history[1].a: is given twice (a name appears once in an object)");
}

// Read in pieces from a file, a text gives the same document, the same complaint, or nothing
// where only the whole text names the place of a JSON problem (a NUL byte included).
TEST(DesignJsonReader, AFileReadsAsItsText) {
  // The length 17 (8 + 1 + 8) keeps the NUL and what follows it; without it the string would end
  // at the NUL.
  const std::string texts[] = {
      "{\"network\": {\"response_history\": [1, 2]}, \"a\": [true, null, \"x\", 1.5]}",
      "[1, 2",
      "[1, 2e400]",
      std::string("{\"a\": 1}\0{\"b\": 2}", 17),
      std::string(20, '[') + std::string(20, ']'),
      "{\"a\": 1, \"a\": 2}",
      "  ",
  };
  for (const std::string& text : texts) {
    // fmemopen wants a pointer to writable memory, and the buffer must last until fclose.
    std::string copy = text;
    std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    ASSERT_NE(file, nullptr);
    std::string fromFile;
    try {
      const std::optional<TDesignJson> json = TDesignJsonReader::Read(file);
      fromFile = json ? json->Document.dump() : "(the text is needed)";
    } catch (const TDesignError& error) {
      fromFile = error.what();
    }
    std::fclose(file);
    std::string fromText;
    try {
      fromText = TDesignJsonReader::Read(text).Document.dump();
    } catch (const TDesignError& error) {
      fromText = error.what();
    }
    if (fromFile == "(the text is needed)") {
      // Giving up is accepted just where the text's own message names a line, so a stream cannot
      // give up on a readable text.
      EXPECT_NE(fromText.find(" at line "), std::string::npos) << fromText;
    } else {
      EXPECT_EQ(fromFile, fromText) << text;
    }
  }
}

}  // namespace
