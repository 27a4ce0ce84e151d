// MAT material libraries: compact (FormatVersion 2) and long record layouts.
#include "resources/MatLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/FileUtil.h"
#include "common/Names.h"

namespace moldrake {

namespace {

// Reads the fields in the same order and widths that SaveToBytes writes them: a 16-byte name, two
// bytes, two 16-bit values, twelve single bytes and a 12-byte SPR name.
MatMaterial ReadCompactRecord(ByteReader& r) {
    MatMaterial m;
    r.Read(m.Name, 16);
    // Byte 15 is forced to NUL, so NameText sees at most 15 characters; the space a save writes
    // there is dropped again on reading.
    m.Name[15] = '\0';
    m.Colour = r.U8();
    m.Unknown = r.U8();
    m.Unknown1 = r.U16();
    m.Unknown2 = r.U16();
    m.Padding1 = r.U8();
    m.AmbientLight = r.U8();
    m.Padding2 = r.U8();
    m.Transparency = r.U8();
    m.Padding3 = r.U8();
    m.AmbientColour = r.U8();
    m.Padding4 = r.U8();
    m.Shinniness = r.U8();
    m.Padding5 = r.U8();
    m.Unknown3 = r.U8();
    m.Padding6 = r.U8();
    m.HasTransparency = r.U8();
    r.Read(m.SPRFile, 12);
    // SPRFile has a 13th byte; setting it to NUL ends a full 12-character name.
    m.SPRFile[12] = '\0';
    return m;
}

// Long records keep each one-byte value in the last byte of a 4-byte field; the Padding bytes
// are not stored and read as 0.
MatMaterial ReadLongRecord(ByteReader& r) {
    MatMaterial m;
    // Skips the three leading bytes of a 4-byte field and returns its last byte.
    auto value = [&r]() { r.Skip(3); return r.U8(); };
    r.Skip(4);
    r.Read(m.Name, 16);
    // A name that ends at an earlier NUL is unaffected; a longer one shows a space as its 15th
    // character.
    m.Name[14] = ' ';
    m.Name[15] = '\0';
    m.Colour = r.U8();
    m.Unknown = r.U8();
    m.Unknown1 = r.U16();
    r.Skip(2);
    m.Unknown2 = r.U16();
    r.Skip(2);
    m.AmbientLight = value();
    m.Transparency = value();
    m.AmbientColour = value();
    m.Shinniness = value();
    m.HasTransparency = value();  // before Unknown3 here, after it in the compact record
    m.Unknown3 = value();
    r.Skip(2);
    r.Read(m.SPRFile, 12);
    m.SPRFile[12] = '\0';
    r.Skip(32);
    return m;
}

}  // namespace

std::string MatMaterial::NameText() const { return std::string(Name, strnlen(Name, sizeof Name)); }
std::string MatMaterial::SprText() const { return std::string(SPRFile, strnlen(SPRFile, sizeof SPRFile)); }

void MatLibrary::Clear() {
    NumRecords = 0;
    FormatVersion = 0;
    Records.clear();
}

bool MatLibrary::Parse(const Bytes& bytes, Diagnostics& diag) {
    Clear();
    if (bytes.size() < 4)
        return diag.Fail("It is too short for a MAT library (" + std::to_string(bytes.size()) + " bytes).");
    ByteReader r(bytes);
    const uint16_t declared = r.U16();
    FormatVersion = r.U16();
    // Any version other than 2 is read with the long layout.
    const size_t recordSize = FormatVersion == 2 ? kMatCompactRecord : kMatLongRecord;
    // A buffer shorter than its records gives the whole records that are there.
    const size_t count = std::min<size_t>(declared, r.Remaining() / recordSize);
    Records.reserve(count);
    for (size_t i = 0; i < count; ++i)
        Records.push_back(FormatVersion == 2 ? ReadCompactRecord(r) : ReadLongRecord(r));
    NumRecords = uint16_t(count);
    return true;
}

int MatLibrary::FindByName(const std::string& name) const {
    // Only positions inside both NumRecords and Records.size() are searched; the first match wins,
    // so of two equal names the earlier one is found.
    for (size_t i = 0; i < Records.size() && i < NumRecords; ++i)
        if (SameMaterialName(name, Records[i].NameText())) return int(i);
    return -1;
}

bool MatLibrary::PadsNamesWithSpaces(size_t except) const {
    int spaces = 0, nuls = 0;
    for (size_t i = 0; i < Records.size(); ++i) {
        const std::string text = Records[i].NameText();
        // A name of 15 or more characters fills the field and gives no evidence of padding, so it
        // does not vote.
        if (i == except || text.size() >= 15) continue;  // a full-width name shows no padding
        if (!text.empty() && text.back() == ' ')
            ++spaces;
        else
            ++nuls;
    }
    // A tie goes to spaces. A library with no short names pads with spaces, and so does an empty
    // one.
    return spaces >= nuls;
}

namespace {

void SetName(MatMaterial& record, const std::string& text, char pad) {
    // Cut to 15 characters, so byte 15 stays NUL after the memset.
    const std::string trimmed = TrimName(text).substr(0, 15);
    std::memset(record.Name, 0, sizeof record.Name);
    std::memcpy(record.Name, trimmed.data(), trimmed.size());
    // Pads up to byte 14; a NUL pad just rewrites the zeros from the memset.
    for (size_t i = trimmed.size(); i < 15; ++i) record.Name[i] = pad;
}

}  // namespace

MatMaterial MatLibrary::Renamed(size_t position, const std::string& text) const {
    if (position >= Records.size()) return MatMaterial();
    MatMaterial record = Records[position];
    // The record being renamed is left out of the vote, so its own old padding does not decide.
    SetName(record, text, PadsNamesWithSpaces(position) ? ' ' : '\0');
    return record;
}

void MatLibrary::Rename(size_t position, const std::string& text) {
    if (position < Records.size()) Records[position] = Renamed(position, text);
}

std::string MatLibrary::RecordNameProblem(const std::string& name, size_t except) const {
    const std::string trimmed = TrimName(name);
    if (trimmed.empty()) return "a material needs a name";
    const std::string quoted = "\"" + trimmed + "\"";
    if (trimmed.size() > 15) return quoted + " is longer than 15 characters";
    for (char c : trimmed)
        if ((unsigned char)c < 0x20 || (unsigned char)c > 0x7E) return quoted + " holds a character that is not printable ASCII";
    for (size_t i = 0; i < Records.size() && i < NumRecords; ++i)
        if (i != except && SameMaterialName(trimmed, Records[i].NameText()))
            return "the library already holds a material named \"" + TrimName(Records[i].NameText()) + "\"";
    return "";
}

bool MatLibrary::InsertRecord(size_t position, const MatMaterial& record) {
    // Records beyond NumRecords are dropped by the resize below. The 65535 check keeps the new
    // size within NumRecords' 16 bits.
    const size_t count = std::min<size_t>(NumRecords, Records.size());
    if (position > count || count >= 65535) return false;
    Records.resize(count);
    Records.insert(Records.begin() + long(position), record);
    NumRecords = uint16_t(Records.size());
    return true;
}

bool MatLibrary::RemoveRecord(size_t position) {
    const size_t count = std::min<size_t>(NumRecords, Records.size());
    if (position >= count) return false;
    Records.resize(count);
    Records.erase(Records.begin() + long(position));
    NumRecords = uint16_t(Records.size());
    return true;
}

int MatLibrary::AddRecord(const std::string& name, const MatMaterial& fields, Diagnostics& diag) {
    const std::string problem = RecordNameProblem(name);
    // The comma operator records the failure in diag and then returns -1.
    if (!problem.empty()) return diag.Fail(problem), -1;
    MatMaterial record = fields;
    SetName(record, name, PadsNamesWithSpaces() ? ' ' : '\0');
    // Appended after the last counted record.
    const size_t position = std::min<size_t>(NumRecords, Records.size());
    if (!InsertRecord(position, record)) return diag.Fail("the library holds 65535 materials, as many as it can"), -1;
    return int(position);
}

int MatLibrary::DuplicateRecord(size_t position, const std::string& name, Diagnostics& diag) {
    if (position >= Records.size() || position >= NumRecords)
        return diag.Fail("no material " + std::to_string(position + 1) + " in the library"), -1;
    // A copy is passed because InsertRecord resizes Records, which could leave a reference into it
    // dangling.
    return AddRecord(name, MatMaterial(Records[position]), diag);
}

MatMaterial NewMatMaterial(uint8_t colour) {
    MatMaterial m;
    m.Colour = colour;
    m.Unknown = colour;
    m.AmbientLight = 32;
    m.AmbientColour = 24;
    m.Shinniness = 16;
    return m;
}

std::string SprFileProblem(const std::string& name) {
    // An empty name is accepted, as it means the material has no texture.
    if (name.empty()) return "";
    const std::string problem = EightThreeNameProblem(name);
    return problem.empty() ? "" : "SPR file name " + problem;
}

void SetSprFile(MatMaterial& record, const std::string& name) {
    std::memset(record.SPRFile, 0, sizeof record.SPRFile);
    // Longer names are cut to 12 characters; the rest of the field, byte 12 included, stays zero.
    std::memcpy(record.SPRFile, name.data(), std::min<size_t>(name.size(), 12));
}

Bytes MatLibrary::SaveToBytes() const {
    // Only the counted records are written, and the declared count is set to match them.
    const size_t count = std::min<size_t>(NumRecords, Records.size());
    ByteWriter w;
    w.U16(uint16_t(count));
    // The compact layout (version 2) is always written, so a long-layout library is converted on
    // save; its Padding bytes, read as 0, are written as 0.
    w.U16(2);
    for (size_t i = 0; i < count; ++i) {
        const MatMaterial& m = Records[i];
        w.Raw(m.Name, 15);
        w.U8(' ');  // byte 15 is written as a space
        w.U8(m.Colour);
        w.U8(m.Unknown);
        w.U16(m.Unknown1);
        w.U16(m.Unknown2);
        for (uint8_t b : {m.Padding1, m.AmbientLight, m.Padding2, m.Transparency, m.Padding3, m.AmbientColour,
                          m.Padding4, m.Shinniness, m.Padding5, m.Unknown3, m.Padding6, m.HasTransparency})
            w.U8(b);
        w.Raw(m.SPRFile, 12);
    }
    return w.Out;
}

bool MatLibrary::Save(const std::string& path, Diagnostics& diag) const {
    return WriteFileAtomic(path, SaveToBytes(), diag);
}

bool NamesEqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Casting to unsigned char keeps tolower within its defined input range for bytes above 0x7F.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

}  // namespace moldrake
