/*
 * Checks the text-to-number helpers. TextToInteger reads the longest leading decimal integer after
 * blanks and one sign, gives 0 when there is none, and sets an optional flag telling whether any
 * digit was read. TextToDecimal reads a leading floating value the same way and treats text such
 * as "inf" as no number.
 */
#include <gtest/gtest.h>

#include "common/TextNumber.h"

namespace moldrake {

TEST(TextNumber, IntegerReadsTheLongestLeadingDecimal) {
    struct Case { const char* text; long long value; };
    // "0x10" gives 0 because reading stops at the x after the leading 0, and "010" gives 10, so a
    // leading zero does not mean octal.
    for (const Case& c : std::initializer_list<Case>{
             {"12", 12}, {"  -5", -5}, {"+7x", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"0x10", 0}, {"010", 10}}) {
        EXPECT_EQ(TextToInteger(c.text), c.value) << c.text;
    }
}

TEST(TextNumber, IntegerReportsWhetherTheTextHoldsANumber) {
    struct Case { const char* text; bool number; };
    for (const Case& c : std::initializer_list<Case>{
             {"12", true}, {" -5", true}, {"12abc", true}, {"0", true}, {"abc", false}, {"", false}, {"-", false},
             {"  +", false}, {"- 5", false}}) {
        // The flag starts as the opposite of the expected answer, so the check passes only if
        // TextToInteger writes it. " -5" holds a number, "- 5" does not: no blank may come between
        // the sign and the digits.
        bool ok = !c.number;
        TextToInteger(c.text, &ok);
        EXPECT_EQ(ok, c.number) << '"' << c.text << '"';
    }
}

TEST(TextNumber, DecimalReadsPrefixAndReportsMissingNumber) {
    bool ok = false;
    EXPECT_DOUBLE_EQ(TextToDecimal("0.5", &ok), 0.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(TextToDecimal(" 50abc", &ok), 50.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(TextToDecimal("1e2", &ok), 100.0);
    EXPECT_DOUBLE_EQ(TextToDecimal("abc", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(TextToDecimal("inf", &ok), 0.0);
    EXPECT_FALSE(ok);
}

}  // namespace moldrake
