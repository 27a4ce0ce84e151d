// Helpers shared by the SHP tests: field-by-field model comparison and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempDir.h"
#include "shp/ShpModel.h"

namespace moldrake::test {

inline void ExpectSameSurface(const ShpSurface& a, const ShpSurface& b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(a.Unknown, b.Unknown);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.MaterialUnknown, b.MaterialUnknown);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.Normal[k], b.Normal[k]) << "Normal " << k;
    EXPECT_EQ(a.NumPoints, b.NumPoints);
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.Indices, b.Indices);
    EXPECT_EQ(a.PointNormals, b.PointNormals);
    EXPECT_EQ(a.TextureCoords, b.TextureCoords);
}

inline void ExpectSameMaterial(const ShpMaterialRef& a, const ShpMaterialRef& b, const std::string& where) {
    EXPECT_EQ(std::string(a.Name, 16), std::string(b.Name, 16)) << where;
    EXPECT_EQ(a.ID, b.ID) << where;
    EXPECT_EQ(a.Unknown, b.Unknown) << where;
}

// Everything but the block offsets, FileSize, FileName and ShpLoadError.
inline void ExpectSameContent(const ShpModel& a, const ShpModel& b) {
    const ShpHeader &x = a.Header, &y = b.Header;
    EXPECT_EQ(x.Version, y.Version);
    EXPECT_EQ(x.Unknown1, y.Unknown1);
    EXPECT_EQ(x.Unknown2, y.Unknown2);
    EXPECT_EQ(x.Unknown3, y.Unknown3);
    EXPECT_EQ(x.Unknown4, y.Unknown4);
    EXPECT_EQ(x.Unknown5, y.Unknown5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(x.BoundingBoxMin[k], y.BoundingBoxMin[k]) << "min " << k;
        EXPECT_EQ(x.BoundingBoxMax[k], y.BoundingBoxMax[k]) << "max " << k;
    }
    EXPECT_EQ(a.LoadMarker, b.LoadMarker);
    EXPECT_EQ(a.VertexStride, b.VertexStride);
    EXPECT_EQ(a.NumVertices, b.NumVertices);
    EXPECT_EQ(a.Vertices, b.Vertices);
    ASSERT_EQ(a.NumSurfaces, b.NumSurfaces);
    ASSERT_EQ(a.Surfaces.size(), b.Surfaces.size());
    for (size_t i = 0; i < a.Surfaces.size(); ++i)
        ExpectSameSurface(a.Surfaces[i], b.Surfaces[i], "surface " + std::to_string(i));
    ASSERT_EQ(a.NumMaterials, b.NumMaterials);
    ASSERT_EQ(a.Materials.size(), b.Materials.size());
    for (size_t i = 0; i < a.Materials.size(); ++i)
        ExpectSameMaterial(a.Materials[i], b.Materials[i], "material " + std::to_string(i));
}

// Every count agrees with its array and every surface's arrays cover its points.
inline void ExpectConsistent(const ShpModel& m) {
    EXPECT_EQ(m.Surfaces.size(), m.NumSurfaces);
    EXPECT_EQ(m.Vertices.size(), size_t(m.NumVertices) * m.VertexStride);
    EXPECT_EQ(m.Materials.size(), m.NumMaterials);
    for (const ShpSurface& s : m.Surfaces) {
        EXPECT_GE(s.Indices.size(), s.NumPoints);
        EXPECT_EQ(s.PointNormals.size(), s.Indices.size() * 3);
        if (s.Flags == kFlagsTextured) EXPECT_EQ(s.TextureCoords.size(), s.Indices.size() * 2);
        else EXPECT_TRUE(s.TextureCoords.empty());
    }
    for (const ShpMaterialRef& e : m.Materials) EXPECT_EQ(e.Name[15], '\0');
}

// A fresh temporary folder (not the working directory), removed with its files at the end of
// the test; Path is empty when none could be made.
class TempFolder {
public:
    TempFolder() : Path(MakeTempDirectory("moldrake-shp").string()) {}
    ~TempFolder() { RemoveTempDirectory(Path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return Path + "/" + name; }
    std::string Path;
};

}  // namespace moldrake::test
