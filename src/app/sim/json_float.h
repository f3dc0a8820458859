#pragma once

#include <nlohmann/json.hpp>

// A 32-bit float as a JSON number that prints as the shortest decimal reading back as the same
// float (0.1f prints as 0.1, not as the digits of its double widening).
nlohmann::ordered_json JsonFloat(float value);
