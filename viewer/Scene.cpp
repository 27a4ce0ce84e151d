// Placeholder: replaced by the display lists and textures.
#include "viewer/Scene.h"
namespace moldrake {
// Function-local static: built on the first call and shared by every later call, with
// initialisation thread-safe under C++11.
TextureCache& TextureCache::Instance() { static TextureCache c; return c; }
// Gives null for any path, so callers never get a cached entry.
TextureEntry* TextureCache::FindOrAddTexture(const std::string&) { return nullptr; }
void GlMaterial::CreateTexture(const SprImage&, const Palette&) const {}
void GlMaterial::ApplyGlMaterial(bool) const {}
void GlMaterialTable::BuildTable() {}
void SceneLists::Clear() {}
const GlMaterial* SceneLists::FindGlMaterial(const std::string&) const { return nullptr; }
// An empty list, so any loop over the used materials runs zero times.
std::vector<const GlMaterial*> SceneLists::CollectUsedMaterials() const { return {}; }
// The three flags are ignored and no display list is built.
void SceneLists::BuildLists(bool, bool, bool) {}
void SceneLists::DrawSurfaces(bool, bool, bool) const {}
void DrawBox(float, float, float, float, float, float) {}
}  // namespace moldrake
