// MAT material libraries (DOWNTOWN.MAT, MOTHS.MAT, MOTHS2.MAT).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"

namespace moldrake {

struct MatMaterial {
    char Name[16] = {};     // byte 15 always NUL in memory
    char SPRFile[13] = {};  // byte 12 always NUL in memory
    uint8_t Colour = 0;
    uint8_t Unknown = 0;
    uint16_t Unknown1 = 0;
    uint16_t Unknown2 = 0;
    uint8_t Padding1 = 0;
    uint8_t AmbientLight = 0;
    uint8_t Padding2 = 0;
    uint8_t Transparency = 0;
    uint8_t Padding3 = 0;
    uint8_t AmbientColour = 0;
    uint8_t Padding4 = 0;
    uint8_t Shinniness = 0;
    uint8_t Padding5 = 0;
    uint8_t Unknown3 = 0;
    uint8_t Padding6 = 0;
    uint8_t HasTransparency = 0;

    std::string NameText() const;
    std::string SprText() const;
};

constexpr size_t kMatCompactRecord = 46;
constexpr size_t kMatLongRecord = 100;

class MatLibrary {
public:
    uint16_t NumRecords = 0;
    uint16_t FormatVersion = 0;
    std::vector<MatMaterial> Records;

    void Clear();
    // Replaces the content with the records in the buffer; a buffer shorter than its records
    // gives the whole records that are there. False (and `diag` saying why) only for a buffer
    // shorter than 4 bytes.
    bool Parse(const Bytes& bytes, Diagnostics& diag);
    // The first record of that name (letter case and trailing padding ignored), or -1.
    int FindByName(const std::string& name) const;
    // Gives record `position` a new name (at most 15 characters, trailing padding dropped),
    // padded to 15 the way the library's other names are: with spaces as the game's libraries
    // do, with NULs when most of the others are.
    void Rename(size_t position, const std::string& text);
    // The record at `position` as Rename would leave it (the library is unchanged).
    MatMaterial Renamed(size_t position, const std::string& text) const;
    bool PadsNamesWithSpaces(size_t except = size_t(-1)) const;

    // Why `name` cannot name a record here: empty, longer than 15 characters, a character that is
    // not printable ASCII, or the name of a record other than `except` (letter case and trailing
    // padding ignored, as FindByName compares). "" when it can.
    std::string RecordNameProblem(const std::string& name, size_t except = size_t(-1)) const;
    // Appends a record with the fields of `fields`, named `name` and padded as Rename pads; its
    // position, or -1 (nothing changed) with the reason in `diag`.
    int AddRecord(const std::string& name, const MatMaterial& fields, Diagnostics& diag);
    // Appends a copy of record `position` named `name`; as AddRecord.
    int DuplicateRecord(size_t position, const std::string& name, Diagnostics& diag);
    // The raw steps under those (and their undo): a record put at `position` (at most the number
    // of records), and a record taken out. NumRecords follows; false (nothing changed) when the
    // position is not there or the library holds 65535 records already.
    bool InsertRecord(size_t position, const MatMaterial& record);
    bool RemoveRecord(size_t position);
    Bytes SaveToBytes() const;
    // Writes the compact layout beside the target and renames it into place; false (and `diag`
    // saying why) when it could not be written, the old file then intact.
    bool Save(const std::string& path, Diagnostics& diag) const;
};

// The fields of a record made new: all zero but for the ambient colour index (`Unknown`, that of
// `Colour`), AmbientLight 32, AmbientColour 24 and Shinniness 16, so that it shows lit in its
// colour.
MatMaterial NewMatMaterial(uint8_t colour = 0);
// Why `name` cannot be a record's SPRFile: not empty and not an 8.3 file name. "" when it can.
std::string SprFileProblem(const std::string& name);
// Sets the record's SPRFile (NUL-padded; "" for none). The name is not checked here.
void SetSprFile(MatMaterial& record, const std::string& name);

// Case-insensitive equality of two names over their whole text (archive entry names).
bool NamesEqualNoCase(const std::string& a, const std::string& b);

}  // namespace moldrake
