#pragma once

#include <string>
#include <string_view>

// The SHA-256 of some bytes, as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
