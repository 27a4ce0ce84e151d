// A whole process that loads an OBJ file with assimp (no post-processing) and prints what it
// found: the peer of `moldrake-cli from-obj` in the process benchmark.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: moldrake_peer_assimp FILE.obj\n");
        return 2;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], 0);
    if (!scene) {
        std::fprintf(stderr, "%s\n", importer.GetErrorString());
        return 1;
    }
    unsigned faces = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
    std::printf("%u meshes, %u faces\n", scene->mNumMeshes, faces);
    return 0;
}
