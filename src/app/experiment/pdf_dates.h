#pragma once

#include <string>

// A PDF as Qt writes it, without the time it was made: the /CreationDate entry of its document
// information becomes blanks of the same length, so every byte offset of the file still holds and
// the same chart gives the same bytes on every run (a local run and a cluster's tasks agree).
std::string WithoutMakingTime(std::string pdf);
