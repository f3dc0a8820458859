/*
 * Pins down the JSON text the simulator's writer produces: the shortest decimal that still gives
 * back the same float, and a fixed layout for objects and arrays. Each test writes a value to a
 * string and compares that text, or parses it again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/sim/json_writer.h"
#include "model/random.h"

namespace {

std::string Written(const nlohmann::ordered_json& value) {
  std::ostringstream out;
  WriteJson(out, value);
  return out.str();
}

}  // namespace

// Whole numbers keep ".0" so that readers see a float. Widening 0.1f to double and printing that
// would give 0.10000000149011612 instead.
TEST(JsonWriterTest, FloatsPrintAsTheirShortestDecimal) {
  EXPECT_EQ(Written(JsonFloat(0.1f)), "0.1\n");
  EXPECT_EQ(Written(JsonFloat(10.8f)), "10.8\n");
  EXPECT_EQ(Written(JsonFloat(10.0f)), "10.0\n");
  EXPECT_EQ(Written(JsonFloat(0.0f)), "0.0\n");
  EXPECT_EQ(Written(JsonFloat(-2.5f)), "-2.5\n");
  EXPECT_EQ(Written(JsonFloat(1.1208923e20f)), "1.1208923e+20\n");
  EXPECT_EQ(Written(JsonFloat(-6.0348505e14f)), "-6.0348505e+14\n");
}

TEST(JsonWriterTest, EveryFloatReadsBackAsItselfFromItsShortestForm) {
  TRandom random;
  for (int k = 0; k < 200000; ++k) {
    // Joins two 16-bit draws into one bit pattern, which reaches tiny and huge floats as well as
    // ordinary ones.
    const std::uint32_t bits = (static_cast<std::uint32_t>(random.Random(65536)) << 16) |
                               static_cast<std::uint32_t>(random.Random(65536));
    const float value = std::bit_cast<float>(bits);
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(value)) continue;
    std::string text = Written(JsonFloat(value));
    text.pop_back();
    const float back = static_cast<float>(nlohmann::json::parse(text).get<double>());
    // Comparing bits also tells -0.0 from 0.0, which == would call equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits) << text;
    char shortest[64];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
    const std::string expected(shortest, end);
    // to_chars writes 10.0f as "10", where the writer adds ".0".
    ASSERT_TRUE(text == expected || text == expected + ".0") << text << " vs " << expected;
  }
}

TEST(JsonWriterTest, ObjectsOneMemberALineAndPlainArraysOnOneLine) {
  nlohmann::ordered_json value;
  // "b" is set before "a" to show that members keep their insertion order and are not sorted.
  value["b"] = 1;
  value["a"] = {1, 2, 3};
  value["nested"] = nlohmann::ordered_json::array(
      {nlohmann::ordered_json::array({1}), nlohmann::ordered_json::array()});
  value["flag"] = true;
  value["object"] = nlohmann::ordered_json::object();
  value["text"] = "say \"hi\"";
  EXPECT_EQ(Written(value),
            "{\n"
            "  \"b\": 1,\n"
            "  \"a\": [1, 2, 3],\n"
            "  \"nested\": [\n"
            "    [1],\n"
            "    []\n"
            "  ],\n"
            "  \"flag\": true,\n"
            "  \"object\": {},\n"
            "  \"text\": \"say \\\"hi\\\"\"\n"
            "}\n");
  EXPECT_EQ(nlohmann::ordered_json::parse(Written(value)), value);
}
