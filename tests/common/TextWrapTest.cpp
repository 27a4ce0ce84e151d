// Long message lines broken at spaces.
#include <gtest/gtest.h>

#include "common/TextWrap.h"

namespace moldrake {
namespace {

TEST(TextWrap, LongLinesBreakAtSpacesAndListItemsKeepTheirIndent) {
    struct Case {
        const char* Text;
        size_t Width;
        const char* Wrapped;
    };
    // Worked cases: at width 9 "one two" (7) stays on one line because adding " three" makes 13; a
    // list item's later lines get two spaces under its text; a word longer than the width, such as
    // the path, stays whole on a line of its own; spaces at a break are dropped; "exactly ten" is
    // 11 long and fits width 11; existing line breaks and blank lines pass through unchanged.
    const Case cases[] = {
        {"short line\nand another", 20, "short line\nand another"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"- materials in no library: A, B, C, D", 16, "- materials in\n  no library: A,\n  B, C, D"},
        {"a /very/long/path/without/spaces here", 10, "a\n/very/long/path/without/spaces\nhere"},
        {"exactly ten", 11, "exactly ten"},
        {"two  spaces", 4, "two\nspaces"},
        {"", 10, ""},
        {"line\n\nafter a blank", 100, "line\n\nafter a blank"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapLines(c.Text, c.Width), c.Wrapped) << c.Text;
}

}  // namespace
}  // namespace moldrake
