// The in-memory Wavefront OBJ model and ObjFile, its reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "common/SmallVector.h"

namespace moldrake {

struct ObjFaceVertex {
    int32_t PositionIndex = -1;
    int32_t TexCoordIndex = -1;
    int32_t NormalIndex = -1;
};

struct ObjFace {
    // Inline for up to 4 corners: the faces of a big file cost no allocations of their own.
    SmallVector<ObjFaceVertex, 4> Vertices;
    int Line = 0;  // line number in the file it was read from (0 when built in memory)
};

struct ObjGroup {
    std::string Name;
    std::string MaterialName;
    std::vector<ObjFace> Faces;
};

class ObjModel {
public:
    std::string ObjectName;
    std::string MaterialLibrary;
    std::vector<float> Positions;  // x, y, z per entry
    std::vector<float> Normals;    // x, y, z per entry
    std::vector<float> TexCoords;  // u, v per entry
    std::vector<ObjGroup> Groups;
    // Positions (counted from 1) that no face uses, written after the faces as "l i i": Blender
    // and other tools drop a vertex that nothing uses, and renumber the ones after it.
    std::vector<int32_t> LoosePositions;

    size_t NumPositions() const { return Positions.size() / 3; }
    size_t NumNormals() const { return Normals.size() / 3; }
    size_t NumTexCoords() const { return TexCoords.size() / 2; }
};

class ObjFile {
public:
    // Reads the narrow OBJ dialect into `model` (adding to it). False (and `diag` saying why) when
    // the path is empty or the file cannot be opened.
    bool Read(ObjModel& model, const std::string& path, Diagnostics& diag);
    void ReadText(ObjModel& model, const std::string& text);
    // Writes the model as OBJ text beside the target and renames it into place.
    bool Write(const ObjModel& model, const std::string& path, Diagnostics& diag);
    std::string WriteText(const ObjModel& model);

    // The material last written under a group (process-wide, starts empty).
    static std::string LastMaterial;
};

}  // namespace moldrake
