// The report of a load, save or conversion: sentences set inside others, and reports merged.
#include <gtest/gtest.h>

#include "common/Diagnostics.h"

namespace moldrake {
namespace {

// Each pair is a sentence and the clause Clause makes of it. The trailing period goes, and "It",
// "The" and "A" are lowered. Names such as HULL.SPR and HardWar.RES and a leading quote stay as
// they are. Empty text stays empty.
TEST(Diagnostics, SentencesSetInsideOthersAndMadeSentencesAgain) {
    const std::pair<const char*, const char*> clauses[] = {
        {"It is too short for a palette (3 bytes).", "it is too short for a palette (3 bytes)"},
        {"The file a.res cannot be read: No such file or directory.", "the file a.res cannot be read: No such file or directory"},
        {"A buffer names no data", "a buffer names no data"},
        {"HULL.SPR was not found.", "HULL.SPR was not found"},
        {"HardWar.RES (x.res) did not open.", "HardWar.RES (x.res) did not open"},
        {"\"..\" is not a plain file name.", "\"..\" is not a plain file name"},
        {"", ""},
    };
    for (const auto& [sentence, clause] : clauses) EXPECT_EQ(Clause(sentence), clause) << sentence;
    // Sentence works the other way: it raises the first letter and adds a period. Text that
    // already ends in one is left as it is, and empty text stays empty.
    EXPECT_EQ(Sentence("it needs the extension X"), "It needs the extension X.");
    EXPECT_EQ(Sentence("Line 2: a \"v\" line needs 3 numbers."), "Line 2: a \"v\" line needs 3 numbers.");
    EXPECT_EQ(Sentence(""), "");
}

TEST(Diagnostics, TheFirstErrorStaysAndMergedWarningsFollowInOrder) {
    Diagnostics a, b;
    EXPECT_TRUE(a.Ok());
    a.Of(WarningKind::FacesSkipped).Add(4);
    // Fail returns false, so a loader can end with `return diag.Fail(...)`.
    EXPECT_FALSE(a.Fail("It is too short."));
    // A second Fail keeps the first error rather than replacing it.
    EXPECT_FALSE(a.Fail("It is broken."));
    EXPECT_EQ(a.Error, "It is too short.");
    b.Remark(WarningKind::LeftOut, "left out: animations (2)", 2);
    // Merge adds a's warnings after b's own and takes a's error, since b had none.
    b.Merge(a);
    EXPECT_EQ(b.Error, "It is too short.");
    ASSERT_EQ(b.List.size(), 2u);
    EXPECT_EQ(FormatWarning(b.List[0]), "left out: animations (2)");
    EXPECT_EQ(FormatWarning(b.List[1]), "1 face with fewer than 3 corners was skipped (line 4).");
}

}  // namespace
}  // namespace moldrake
