/*
 * Checks that CalculateBoundingBox sets the header's box from the first three words of each
 * vertex, and that with no vertices it returns false and leaves the box as it was. A vertex count
 * larger than the array is read only as far as the array goes.
 */
#include "shp/ShpBounds.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace moldrake {
namespace {

// The count is the word count over the stride, rounded down: eight words at stride 4 give two
// vertices.
ShpModel ModelWith(uint16_t stride, std::vector<int16_t> words) {
    ShpModel model;
    model.VertexStride = stride;
    model.Vertices = std::move(words);
    model.NumVertices = uint16_t(model.Vertices.size() / stride);
    return model;
}

struct BoundsCase {
    const char* name;
    uint16_t stride;
    std::vector<int16_t> words;
    std::array<int32_t, 3> min, max;
};

TEST(ShpBoundsTest, BoxFromVertices) {
    const BoundsCase cases[] = {
        {"two vertices", 3, {1, 2, 3, -4, 5, -6}, {-4, 2, -6}, {1, 5, 3}},
        // -32768 never exceeds the starting maximum of -32767.
        {"most negative x", 3, {-32768, 0, 0}, {-32768, 0, 0}, {-32767, 0, 0}},
        {"extremes", 3, {32767, -32768, 32767}, {32767, -32768, 32767}, {32767, -32767, 32767}},
        // Extra words of stride 4 and 6 are not coordinates.
        {"stride 4", 4, {1, 1, 1, 9999, 2, 2, 2, -9999}, {1, 1, 1}, {2, 2, 2}},
        {"stride 6", 6, {0, 0, 0, 500, 500, 500, -1, -1, -1, -500, -500, -500}, {-1, -1, -1}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShpModel model = ModelWith(c.stride, c.words);
        EXPECT_TRUE(CalculateBoundingBox(model));
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(model.Header.BoundingBoxMin[a], c.min[a]) << "axis " << a;
            EXPECT_EQ(model.Header.BoundingBoxMax[a], c.max[a]) << "axis " << a;
        }
    }
}

// The values 7 and -7 are set only to show that they survive the call.
TEST(ShpBoundsTest, NoVerticesLeavesTheBox) {
    ShpModel model;
    model.Header.BoundingBoxMin[0] = 7;
    model.Header.BoundingBoxMax[2] = -7;
    EXPECT_FALSE(CalculateBoundingBox(model));
    EXPECT_EQ(model.Header.BoundingBoxMin[0], 7);
    EXPECT_EQ(model.Header.BoundingBoxMax[2], -7);
}

// With 1000 vertices claimed and three words present, the box is that one vertex: min x 5 and max
// z 7.
TEST(ShpBoundsTest, CountBeyondTheArrayReadsOnlyWhatIsThere) {
    ShpModel model = ModelWith(3, {5, 6, 7});
    model.NumVertices = 1000;  // a forged count
    EXPECT_TRUE(CalculateBoundingBox(model));
    EXPECT_EQ(model.Header.BoundingBoxMin[0], 5);
    EXPECT_EQ(model.Header.BoundingBoxMax[2], 7);
}

}  // namespace
}  // namespace moldrake
