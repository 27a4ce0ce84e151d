// Placeholder: replaced by the model, reader and writer.
#include "shp/ShpModel.h"
namespace moldrake {
const char kWriterMark[4] = {'M', 'L', 'D', 'K'};
std::string ShpMaterialRef::NameText() const { return std::string(Name, strnlen(Name, 16)); }
void ShpModel::Reset() {}
int ShpModel::FindMaterialById(uint8_t) const { return -1; }
int ShpModel::FindMaterialIdByName(const std::string&) const { return -1; }
void ShpModel::ResizeMaterials(uint16_t) {}
bool ShpModel::Load(const std::string&) { return false; }
bool ShpModel::LoadFromBytes(const Bytes&) { return false; }
bool ShpModel::Save(const std::string&, std::string*) { return false; }
Bytes ShpModel::SaveToBytes() { return {}; }
}  // namespace moldrake
