#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments as one line, each separated by a space and quoted for a POSIX shell where
// needed: the command that repeats the run with quorlane-sim. A word that holds a control
// character (a line break, an escape, ...) is written in the $'...' form of bash, with every
// such character as an escape, so the command stays one line that bash reads back as the words.
std::string ShellWords(const std::vector<std::string>& words);

// Whether text holds a C0 control character or DEL.
bool HoldsControlCharacter(std::string_view text);

// One value of an #SBATCH line as sbatch reads it: in double quotes, where sbatch takes every
// character as it is but '\' and '"', which are escaped. The value holds no control character.
std::string SbatchWord(std::string_view value);
