// Shared by the OBJ tests: a temporary working directory, file helpers, and small builders of
// in-memory SHP models and game resources.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Checked.h"
#include "common/TempDir.h"
#include "demo/GameFileBytes.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjStandardReader.h"
#include "shp/ShpModel.h"

namespace moldrake::objtest {

// Each test runs in a fresh temporary directory, which is its working directory, and starts
// with no OBJ material written last.
class ObjTempDir : public test::TempDir {
protected:
    ObjTempDir() : TempDir("moldrake-obj") {}

    void SetUp() override {
        TempDir::SetUp();
        ObjFile::LastMaterial.clear();
    }
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The lines of a text that start with `prefix`.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

inline ObjModel ParseObj(const std::string& text) {
    ObjModel model;
    ObjFile().ReadText(model, text);
    return model;
}

// The standard reader; a refused text fails the test.
inline ObjModel ParseStandard(const std::string& text) {
    ObjModel model;
    EXPECT_TRUE(ReadStandardObj(model, text.data(), text.size(), test::Checked()));
    return model;
}

// An in-memory SHP model of Version 16 (stride 6), built a piece at a time.
class ModelBuilder {
public:
    ModelBuilder() {
        Model.Header.Version = 16;
        Model.VertexStride = 6;
    }
    ModelBuilder& Vertex(int16_t x, int16_t y, int16_t z) {
        for (int16_t w : {x, y, z, int16_t(0), int16_t(0), int16_t(0)}) Model.Vertices.push_back(w);
        ++Model.NumVertices;
        return *this;
    }
    // A surface; texture coordinates (2 per point) make it textured (Flags 0xC0), none plain (0x40).
    ModelBuilder& Surface(uint8_t material, std::vector<uint16_t> indices, std::vector<int16_t> pointNormals,
                          std::vector<int16_t> textureCoords = {}) {
        ShpSurface s;
        s.Material = material;
        s.NumPoints = uint8_t(indices.size());
        s.Indices = std::move(indices);
        s.PointNormals = std::move(pointNormals);
        if (s.PointNormals.empty()) s.PointNormals.assign(s.Indices.size() * 3, 0);
        s.Flags = textureCoords.empty() ? kFlagsPlain : kFlagsTextured;
        s.TextureCoords = std::move(textureCoords);
        Model.Surfaces.push_back(std::move(s));
        ++Model.NumSurfaces;
        return *this;
    }
    ModelBuilder& Material(const std::string& name, uint8_t id) {
        ShpMaterialRef ref;
        std::string padded = PadMaterialName(name);
        std::memcpy(ref.Name, padded.data(), std::min<size_t>(padded.size(), 15));
        ref.ID = id;
        Model.Materials.push_back(ref);
        ++Model.NumMaterials;
        return *this;
    }
    ShpModel Model;
};

inline MatLibrary Library(std::vector<MatMaterial> records) {
    MatLibrary library;
    library.Records = std::move(records);
    library.NumRecords = uint16_t(library.Records.size());
    library.FormatVersion = 2;
    return library;
}

}  // namespace moldrake::objtest
