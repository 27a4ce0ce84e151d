// A small glTF file for the tests of the command line and the window: one triangle, in the glTF
// x-y plane, with one material, as NAME.gltf with its buffer NAME.bin beside it.
#pragma once

#include <fstream>
#include <string>

namespace moldrake::test {

inline void WriteTriangleGltf(const std::string& folder, const std::string& name, const std::string& material) {
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::ofstream(folder + "/" + name + ".bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(points), sizeof points);
    std::ofstream(folder + "/" + name + ".gltf", std::ios::binary)
        << "{\"asset\": {\"version\": \"2.0\"}, \"scenes\": [{\"nodes\": [0]}], \"nodes\": [{\"mesh\": 0}],"
           " \"materials\": [{\"name\": \"" << material << "\"}],"
           " \"meshes\": [{\"primitives\": [{\"attributes\": {\"POSITION\": 0}, \"material\": 0}]}],"
           " \"accessors\": [{\"bufferView\": 0, \"componentType\": 5126, \"count\": 3, \"type\": \"VEC3\","
           " \"min\": [0, 0, 0], \"max\": [1, 1, 0]}],"
           " \"bufferViews\": [{\"buffer\": 0, \"byteLength\": 36}],"
           " \"buffers\": [{\"uri\": \"" << name << ".bin\", \"byteLength\": 36}]}";
}

}  // namespace moldrake::test
