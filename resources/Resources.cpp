// Placeholder: replaced by the archive, palette, SPR, MAT and BMP code.
#include "resources/GameResources.h"
namespace moldrake {
const char kResNameKey[16] = {'Q','U','I','L','T','M','A','N','G','O','B','R','A','V','E','X'};
const char kDefaultPaletteFile[] = "HARDWAR .PAL";
// Returns Name as stored, without trimming its padding.
std::string ResEntry::NameText() const { return Name; }
// Open and OpenFromBytes return false for any input. Find answers -1 for any name, and both
// ReadEntry calls return false for any index.
bool ResArchive::Open(const std::string&) { return false; }
bool ResArchive::OpenFromBytes(const Bytes&) { return false; }
int ResArchive::Find(const std::string&) const { return -1; }
bool ResArchive::ReadEntry(size_t, Bytes&) const { return false; }
bool ResArchive::ReadEntryFromBytes(size_t, const Bytes&, Bytes&) const { return false; }
void ResArchive::Clear() {}
// Gives the name back unchanged.
std::string PadResourceName(const std::string& n) { return n; }
bool LoadResource(const std::string&, const ResArchive&, const ResArchive&, Bytes&) { return false; }
void Palette::Clear() {}
bool Palette::Parse(const uint8_t*, size_t) { return false; }
bool Palette::LoadFromFile(const std::string&) { return false; }
// Fills all three components with 0 and returns false for any index, so every pixel SprToRgb
// colours through it comes out black.
bool Palette::Colour(int, uint8_t rgb[3]) const { rgb[0] = rgb[1] = rgb[2] = 0; return false; }
void SprImage::Reset() {}
bool SprImage::Load(Bytes) { return false; }
const Palette& TexturePalette(const SprImage&, const Palette& game) { return game; }
// Sets components to 3 and returns an empty buffer, whatever the image.
std::vector<uint8_t> SprToRgb(const SprImage&, const Palette&, int& c) { c = 3; return {}; }
std::string MatMaterial::NameText() const { return Name; }
std::string MatMaterial::SprText() const { return SPRFile; }
void MatLibrary::Clear() {}
bool MatLibrary::Parse(const Bytes&) { return false; }
int MatLibrary::FindByName(const std::string&) const { return -1; }
// SaveToBytes returns an empty buffer, and Save returns false without writing its error string.
Bytes MatLibrary::SaveToBytes() const { return {}; }
bool MatLibrary::Save(const std::string&, std::string*) const { return false; }
bool NamesEqualNoCase(const std::string&, const std::string&) { return false; }
Bytes BuildBmp(int32_t, int32_t, const uint8_t*, const uint8_t*, size_t, int) { return {}; }
bool WriteBmp(const std::string&, int32_t, int32_t, const uint8_t*, const uint8_t*, size_t, int, std::string*) { return false; }
// Each GameResources lookup here finds nothing: LoadResource and LoadSprImage return false,
// FindMaterial returns null, and LoadLibraries does nothing.
bool GameResources::LoadResource(const std::string&, Bytes&) const { return false; }
void GameResources::LoadLibraries() {}
const MatMaterial* GameResources::FindMaterial(const std::string&) const { return nullptr; }
bool GameResources::LoadSprImage(const std::string&, SprImage&) const { return false; }
// Answers NoResource without reading either path.
BmpConversion GameResources::ConvertSprToBmp(const std::string&, const std::string&, std::string*) const { return BmpConversion::NoResource; }
}  // namespace moldrake
