// The fixed-width names of the game's files (material names, SPR names) are padded to their
// width, by some writers with spaces and by others with NULs.
#pragma once

#include <string>

namespace moldrake {

// The name without its trailing spaces and NULs.
std::string TrimName(const std::string& name);

// Two material names are the same material when they are equal without regard to letter case
// once their padding is dropped: "CANOPY" names the record "canopy         ".
bool SameMaterialName(const std::string& a, const std::string& b);

// Why `name` is not a file name in 8.3 form, as the game's archives and libraries name files:
// a base name of 1 to 8 characters, one dot, an extension of 1 to 3 characters, each character a
// letter, a digit or one of ! # $ % & ' ( ) - @ ^ _ ` { } ~. "" when it is one.
std::string EightThreeNameProblem(const std::string& name);

}  // namespace moldrake
