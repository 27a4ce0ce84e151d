// Placeholder: replaced by the viewer's rules.
#include "viewer/SceneRules.h"
namespace moldrake {
GlColours ComputeGlColours(const MatMaterial&, const Palette&) { return {}; }
bool IsHiddenMaterialName(const std::string&) { return false; }
std::vector<int> DrawablePoints(const ShpModel&, const ShpSurface&) { return {}; }
}  // namespace moldrake
