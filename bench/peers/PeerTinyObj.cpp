// A whole process that loads an OBJ file with tinyobjloader and prints what it found: the peer
// of `moldrake-cli from-obj` in the process benchmark.
#include <tiny_obj_loader.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: moldrake_peer_tinyobj FILE.obj\n");
        return 2;
    }
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, argv[1], nullptr, false)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    size_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes) faces += shape.mesh.num_face_vertices.size();
    std::printf("%zu positions, %zu faces\n", attrib.vertices.size() / 3, faces);
    return 0;
}
