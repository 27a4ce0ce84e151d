// The fixed-width names of the game's files (material names, SPR names) are padded to their
// width, by some writers with spaces and by others with NULs.
#pragma once

#include <string>
#include <vector>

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

// Type-ahead in a list: the item that the letters typed so far select, or -1. Items match when
// they start with `typed` (letter case and leading spaces ignored). The first key of a run
// (`fresh`) looks from the item after `current`, so that a letter pressed again goes on to the next
// item with that letter; later keys of the run look from `current` itself. A run of one letter
// that no item starts with ("hh") goes on to the next item starting with that letter. The search
// wraps round the end of the list.
int TypeAheadMatch(const std::vector<std::string>& items, int current, const std::string& typed, bool fresh);

}  // namespace moldrake
