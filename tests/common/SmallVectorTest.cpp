// SmallVector as code that edits one surface's arrays uses it: the std::vector operations, inline
// and past its inline room.
#include <gtest/gtest.h>

#include <vector>

#include "common/SmallVector.h"

namespace moldrake {
namespace {

TEST(SmallVector, EditsGiveWhatTheSameEditsOfAStdVectorGive) {
    for (size_t start : {size_t(3), size_t(4), size_t(9)}) {  // inline, full, on the heap
        SCOPED_TRACE(start);
        SmallVector<uint16_t, 4> small;
        std::vector<uint16_t> expected;
        for (size_t i = 0; i < start; ++i) small.push_back(uint16_t(i)), expected.push_back(uint16_t(i));
        small.erase(small.begin());
        expected.erase(expected.begin());
        small.insert(small.begin() + 1, small[0]);  // an element of its own
        expected.insert(expected.begin() + 1, expected[0]);
        small.erase(small.begin() + 1, small.begin() + 3);
        expected.erase(expected.begin() + 1, expected.begin() + 3);
        small.push_back(77), expected.push_back(77);
        small.pop_back(), expected.pop_back();
        small.resize(small.size() + 2), expected.resize(expected.size() + 2);
        EXPECT_EQ(small, expected);
    }
}

TEST(SmallVector, ResizeForOverwriteKeepsTheElementsThere) {
    SmallVector<int16_t, 4> small = {5, 6};
    small.resize_for_overwrite(7);
    ASSERT_EQ(small.size(), 7u);
    EXPECT_EQ(small[0], 5);
    EXPECT_EQ(small[1], 6);
    small.resize_for_overwrite(1);
    EXPECT_EQ(small, (std::vector<int16_t>{5}));
}

}  // namespace
}  // namespace moldrake
