// The one place where tinygltf's implementation is compiled. Images never pass through
// tinygltf's decoders or encoders: the export hands it PNG bytes, the import does not need pixels.
#define TINYGLTF_IMPLEMENTATION
#include "gltf/TinyGltfConfig.h"
