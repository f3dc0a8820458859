#include <gtest/gtest.h>

#include <string>

#include "design/error.h"
#include "design/json_reader.h"

namespace {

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
  limits.Containers = 5;
  limits.ListLength = 4;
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
