#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "design/format.h"

// Reads the JSON text of a design into a document in one pass, in time linear in the length of
// the text. Beyond plain JSON it refuses what no design holds and what would let a hostile file
// exhaust time or memory: nesting deeper than DesignFormat::MaximumNesting, more than
// DesignFormat::MaximumContainers objects and lists, a list longer than
// DesignFormat::MaximumListLength, a number beyond the range of a double, and a key given twice
// in one object (JSON leaves open which of the two counts). Throws TDesignError with one line
// saying what is wrong and where (the caller adds the file name).
// How much a design's JSON may hold; the format's limits unless a test gives smaller ones.
struct TDesignJsonLimits {
  int Nesting = DesignFormat::MaximumNesting;
  long long Containers = DesignFormat::MaximumContainers;
  std::size_t ListLength = DesignFormat::MaximumListLength;
};

class TDesignJsonReader {
 public:
  static nlohmann::json Read(const std::string& text, const TDesignJsonLimits& limits = {});
};
