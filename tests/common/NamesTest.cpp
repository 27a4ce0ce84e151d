// Type-ahead over a list's items.
#include "common/Names.h"

#include <gtest/gtest.h>

namespace moldrake {
namespace {

TEST(Names, TypeAheadFindsTheNextItemStartingWithTheLetters) {
    const std::vector<std::string> items = {"HULL           ", "SHARED         ", "glass          ", "Shadow",
                                            "  42 (1,2,3)", "HULL2"};
    struct Case {
        int current;
        const char* typed;
        bool fresh;
        int found;
    } cases[] = {
        {0, "s", true, 1},    // the next "S", letter case ignored
        {1, "s", true, 3},    // pressed again: the one after
        {3, "s", true, 1},    // round the end
        {1, "sh", false, 1},  // a run goes on from the current item
        {1, "sha", false, 1}, {1, "shad", false, 3},
        {1, "ss", false, 3},  // one letter again and again steps through
        {0, "G", true, 2},    {0, "4", true, 4},     // leading spaces ignored
        {0, "hull", false, 0}, {0, "hull2", false, 5}, {5, "h", true, 0},
        {0, "x", true, -1},   {0, "", true, -1},     {-1, "g", true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeAheadMatch(items, c.current, c.typed, c.fresh), c.found)
            << c.typed << " from " << c.current << (c.fresh ? " fresh" : "");
    EXPECT_EQ(TypeAheadMatch({}, 0, "a", true), -1);
}

}  // namespace
}  // namespace moldrake
