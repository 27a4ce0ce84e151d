// Placeholder: replaced by the OBJ reader, writer and conversions.
#include "obj/ObjInterchange.h"
namespace moldrake {
// The one out-of-class definition of this static member, which the program needs to link wherever
// the member is used; it starts as an empty string.
std::string ObjFile::LastMaterial;
// Each function here ignores its arguments: the bool ones return false, the string ones return
// empty text, and the rest do nothing, so no model passed in is changed.
bool ObjFile::Read(ObjModel&, const std::string&) { return false; }
void ObjFile::ReadText(ObjModel&, const std::string&) {}
bool ObjFile::Write(const ObjModel&, const std::string&, std::string*) { return false; }
std::string ObjFile::WriteText(const ObjModel&) { return {}; }
bool ReadObjScale(const std::string&, float&, std::string*) { return false; }
bool ImportObj(ShpModel&, const ObjModel&, float, std::string*) { return false; }
void ExportObj(const ShpModel&, ObjModel&, float) {}
std::string ObjMaterialName(const std::string&) { return {}; }
bool WriteMtl(const std::string&, const ShpModel&, const GameResources&, bool, double, bool, std::string*, std::vector<std::string>*) { return false; }
bool SaveObjFiles(const ShpModel&, const GameResources&, const ImportExportSettings&, const std::string&, std::string*, std::vector<std::string>*) { return false; }
bool LoadObjFile(const std::string&, const ImportExportSettings&, ShpModel&, const std::string&, std::string*) { return false; }
}  // namespace moldrake
