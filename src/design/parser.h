#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "design/data.h"
#include "design/json_reader.h"

// Turns the text of a design file into checked design data. Everything is checked before
// anything is returned: the JSON syntax, the format name and version, every value's type and
// range, every id and reference (nodes, links, fragment copies, routing tables), the copy groups
// and the decision models of primaries. A problem throws TDesignError with one line that says
// what is wrong and where (the caller adds the file name).
class TDesignParser {
 public:
  static TDesign ParseText(const std::string& text);
  static TDesign ParseDocument(const nlohmann::json& document);
  // A document read with its histories apart (TDesignJsonReader); the histories move into the
  // result.
  static TDesign ParseJson(TDesignJson&& json);
};
