/*
 * Checks MatLibrary against MAT libraries built in memory by BuildMatCompact and BuildMatLong. It
 * covers parsing both layouts, saving only the compact one, cutting short buffers down to whole
 * records, and finding, matching, renaming, adding, duplicating and removing records by name. Full
 * gives every field a distinct value derived from one base number, so a field read from the wrong
 * place shows up in ExpectSame. Records are compared field by field, with padding skipped when one
 * side came from the long layout, which reads padding as zero. The last fixture saves through the
 * file system in a temporary directory and checks that the old file survives a failed write.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/Checked.h"
#include "common/Names.h"
#include "demo/GameFileBytes.h"
#include "resources/MatLibrary.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using test::InTempDir;

// Each field gets base plus its own offset, and the two 16-bit fields carry base in their low
// byte, so base 30 yields Unknown1 0x111E. Name, Colour and SPRFile come from MakeMatMaterial, and
// the golden bytes below show that Colour equals base.
MatMaterial Full(const std::string& name, uint8_t base, const std::string& spr) {
    MatMaterial m = MakeMatMaterial(name, base, spr);
    m.Unknown = uint8_t(base + 1);
    m.Unknown1 = uint16_t(0x1100 + base);
    m.Unknown2 = uint16_t(0x2200 + base);
    m.Padding1 = uint8_t(base + 2);
    m.AmbientLight = uint8_t(base + 3);
    m.Padding2 = uint8_t(base + 4);
    m.Transparency = uint8_t(base + 5);
    m.Padding3 = uint8_t(base + 6);
    m.AmbientColour = uint8_t(base + 7);
    m.Padding4 = uint8_t(base + 8);
    m.Shinniness = uint8_t(base + 9);
    m.Padding5 = uint8_t(base + 10);
    m.Unknown3 = uint8_t(base + 11);
    m.Padding6 = uint8_t(base + 12);
    m.HasTransparency = uint8_t(base + 13);
    return m;
}

// The third name fills all 15 characters and the third SPR name fills all 12 bytes of its field,
// so these values leave no room for padding or a terminator.
std::vector<MatMaterial> Three() {
    return {Full("HULL", 10, "HULL.SPR"), Full("GLASS", 30, ""), Full("ABCDEFGHIJKLMNO", 50, "TWELVECH.SPR")};
}

// Field-by-field comparison; `padding` false for records read from the long layout.
void ExpectSame(const MatMaterial& a, const MatMaterial& b, bool padding) {
    EXPECT_STREQ(a.Name, b.Name);
    EXPECT_STREQ(a.SPRFile, b.SPRFile);
    EXPECT_EQ(a.Colour, b.Colour);
    EXPECT_EQ(a.Unknown, b.Unknown);
    EXPECT_EQ(a.Unknown1, b.Unknown1);
    EXPECT_EQ(a.Unknown2, b.Unknown2);
    EXPECT_EQ(a.AmbientLight, b.AmbientLight);
    EXPECT_EQ(a.Transparency, b.Transparency);
    EXPECT_EQ(a.AmbientColour, b.AmbientColour);
    EXPECT_EQ(a.Shinniness, b.Shinniness);
    EXPECT_EQ(a.Unknown3, b.Unknown3);
    EXPECT_EQ(a.HasTransparency, b.HasTransparency);
    if (padding) {
        EXPECT_EQ(a.Padding1, b.Padding1);
        EXPECT_EQ(a.Padding2, b.Padding2);
        EXPECT_EQ(a.Padding3, b.Padding3);
        EXPECT_EQ(a.Padding4, b.Padding4);
        EXPECT_EQ(a.Padding5, b.Padding5);
        EXPECT_EQ(a.Padding6, b.Padding6);
    }
}

TEST(MatLibrary, CompactLayoutRoundTrip) {
    Bytes bytes = BuildMatCompact(Three());
    // Four header bytes plus three compact records of 46 bytes: 4 + 3 * 46 = 142.
    ASSERT_EQ(bytes.size(), 142u);
    // Golden bytes of the second record: name with byte 15 a space, then the fields in order.
    const uint8_t* r = bytes.data() + 4 + 46;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), 16), "GLASS           ");
    // Base 30 gives Colour 30 and Unknown 31, then Unknown1 0x111E and Unknown2 0x221E as
    // little-endian byte pairs, then the twelve one-byte fields 32 to 43, each padding byte before
    // its value.
    const uint8_t fields[] = {30, 31, 30, 0x11, 30, 0x22, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    EXPECT_EQ(0, std::memcmp(r + 16, fields, sizeof fields));

    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(bytes, test::Checked()));
    EXPECT_EQ(lib.NumRecords, 3);
    // The compact layout reads back as format version 2.
    EXPECT_EQ(lib.FormatVersion, 2);
    ASSERT_EQ(lib.Records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) ExpectSame(lib.Records[i], Three()[i], true);
    // NameText gives the 15 name characters with their padding spaces kept.
    EXPECT_EQ(lib.Records[0].NameText(), "HULL           ");
    EXPECT_EQ(lib.Records[2].SprText(), "TWELVECH.SPR");
    // Saving an unchanged compact library reproduces its input byte for byte.
    EXPECT_EQ(lib.SaveToBytes(), bytes);
}

TEST(MatLibrary, LongLayoutReadsLastBytesAndSavesCompact) {
    Bytes bytes = BuildMatLong(Three());
    // Each long record takes 100 bytes, so three take 300.
    ASSERT_EQ(bytes.size(), 4u + 300);
    // A value byte lies in the last byte of its 4-byte field: AmbientLight of record 0 at 33.
    EXPECT_EQ(bytes[4 + 33], 13);
    // Base 10 gives AmbientLight 13, and the first byte of the same 4-byte field, at 30, stays
    // zero.
    EXPECT_EQ(bytes[4 + 30], 0);

    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(bytes, test::Checked()));
    // The long layout reads back as format version 1.
    EXPECT_EQ(lib.FormatVersion, 1);
    ASSERT_EQ(lib.NumRecords, 3);
    for (size_t i = 0; i < 3; ++i) {
        const MatMaterial& m = lib.Records[i];
        // The long layout has no padding bytes to read, so all six come back as zero.
        EXPECT_EQ(m.Padding1 + m.Padding2 + m.Padding3 + m.Padding4 + m.Padding5 + m.Padding6, 0);
        // Byte 14 of every name read from the long layout is a space, so a 15-character name loses
        // its last letter.
        EXPECT_EQ(m.Name[14], ' ');
    }
    ExpectSame(lib.Records[0], Three()[0], false);
    EXPECT_EQ(lib.Records[2].NameText(), "ABCDEFGHIJKLMN ");  // byte 14 becomes a space

    // Saving converts to the compact layout: 142 bytes, with version 2 in the third header byte.
    Bytes compact = lib.SaveToBytes();
    EXPECT_EQ(compact.size(), 142u);
    EXPECT_EQ(compact[2], 2);
    MatLibrary again;
    ASSERT_TRUE(again.Parse(compact, test::Checked()));
    EXPECT_EQ(again.FormatVersion, 2);
    ASSERT_EQ(again.NumRecords, 3);
    // Padding is compared this time because both sides now hold zeros.
    for (size_t i = 0; i < 3; ++i) ExpectSame(again.Records[i], lib.Records[i], true);
}

// After a parse, NumRecords is the number of whole records found, not the count stored in the
// header.
TEST(MatLibrary, ShortBuffersGiveTheWholeRecordsThatAreThere) {
    Bytes compact = BuildMatCompact(Three());
    // With one byte missing, the third record is incomplete and is dropped.
    Bytes cut(compact.begin(), compact.end() - 1);
    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(cut, test::Checked()));
    EXPECT_EQ(lib.NumRecords, 2);
    EXPECT_EQ(lib.Records.size(), 2u);
    ExpectSame(lib.Records[1], Three()[1], true);

    Bytes forged = compact;  // NumRecords 65535 over three records
    // Both count bytes set to 0xFF give a header count of 65535, yet only the three records
    // present are read.
    forged[0] = forged[1] = 0xFF;
    ASSERT_TRUE(lib.Parse(forged, test::Checked()));
    EXPECT_EQ(lib.NumRecords, 3);

    Bytes longCut = BuildMatLong(Three());
    // 199 bytes after the header hold one 100-byte long record and part of a second.
    longCut.resize(4 + 199);
    ASSERT_TRUE(lib.Parse(longCut, test::Checked()));
    EXPECT_EQ(lib.NumRecords, 1);

    ASSERT_TRUE(lib.Parse(Bytes{0, 0, 2, 0}, test::Checked()));  // no records
    EXPECT_EQ(lib.NumRecords, 0);
    EXPECT_TRUE(lib.Records.empty());

    // A good parse comes first, so the failing parse below must clear the state it left.
    ASSERT_TRUE(lib.Parse(compact, test::Checked()));
    Diagnostics diag;
    EXPECT_FALSE(lib.Parse(Bytes{3, 0, 2}, diag));  // too short even for the counts: empty
    EXPECT_EQ(diag.Error, "It is too short for a MAT library (3 bytes).");
    // The failed parse resets NumRecords and FormatVersion to zero instead of keeping the previous
    // library.
    EXPECT_EQ(lib.NumRecords, 0);
    EXPECT_EQ(lib.FormatVersion, 0);
}

TEST(MatLibrary, FindByNameIgnoresLetterCaseAndPadding) {
    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(BuildMatCompact({Full("HULL", 1, ""), Full("GLASS", 2, ""), Full("hull", 3, "")}), test::Checked()));
    // Both HULL and hull match, and the lower index is returned.
    EXPECT_EQ(lib.FindByName(PadMaterialName("hull")), 0);  // first match wins
    EXPECT_EQ(lib.FindByName(PadMaterialName("Glass")), 1);
    EXPECT_EQ(lib.FindByName("GLASS"), 1);                 // unpadded
    EXPECT_EQ(lib.FindByName(std::string("GLASS\0\0", 7)), 1);  // NUL-padded
    EXPECT_EQ(lib.FindByName("GLAS"), -1);
    EXPECT_EQ(lib.FindByName(" GLASS"), -1);  // leading spaces are part of the name
    EXPECT_EQ(lib.FindByName(PadMaterialName("NONE")), -1);
    EXPECT_TRUE(NamesEqualNoCase("AbC", "aBc"));
    // NamesEqualNoCase ignores letter case but, unlike FindByName, counts trailing spaces.
    EXPECT_FALSE(NamesEqualNoCase("ABC", "ABC "));  // archive entry names: the whole text
}

// MatchingRecords returns, in order, the indices of records whose name or SPR name holds the text,
// ignoring letter case.
TEST(MatLibrary, MatchingRecordsHoldTheTextInTheirNameOrSprFile) {
    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(BuildMatCompact({Full("HULL", 1, "HULLTEX.SPR"), Full("glass", 2, ""),
                                           Full("WING", 3, "SHIP.SPR"), Full("ENGINE", 4, "")}),
                          test::Checked()));
    struct Case {
        const char* Text;
        std::vector<int> Positions;
    };
    // Empty and all-space text match every record. Surrounding spaces are dropped, so " las "
    // finds "glass", but inner spaces stay, so "HULL ENGINE" matches nothing.
    const Case cases[] = {
        {"", {0, 1, 2, 3}},  {"   ", {0, 1, 2, 3}}, {"hull", {0}},  {"GLASS", {1}},   {" las ", {1}},
        {"ship", {2}},       {".spr", {0, 2}},      {"IN", {2, 3}}, {"TEX.S", {0}},   {"HULL ENGINE", {}},
        {"SPR ", {0, 2}},  // a space after the text is the padding's
    };
    for (const Case& c : cases) EXPECT_EQ(lib.MatchingRecords(c.Text), c.Positions) << '"' << c.Text << '"';
}

TEST(MatLibrary, SameMaterialNameDropsTrailingSpacesAndNuls) {
    struct Case {
        std::string a, b;
        bool same;
    } cases[] = {
        {"CANOPY", "CANOPY         ", true},
        {std::string("CANOPY\0\0\0", 9), "canopy   ", true},
        {"CANOPY", "CANOPY2", false},
        {"", "               ", true},
        {"A B", "A  B", false},
    };
    // Letter case is ignored and trailing spaces and NULs are dropped, but spaces inside a name
    // still count.
    for (const Case& c : cases) EXPECT_EQ(SameMaterialName(c.a, c.b), c.same) << c.a << "|" << c.b;
}

// Rename pads the new name in the style of the library's other names: spaces up to byte 14 with a
// NUL in byte 15, or NULs throughout.
TEST(MatLibrary, RenamePadsLikeTheOtherNames) {
    MatLibrary spaced;  // the game's libraries pad with spaces
    ASSERT_TRUE(spaced.Parse(BuildMatCompact({Full("HULL", 1, ""), Full("CANOPY", 2, "")}), test::Checked()));
    spaced.Rename(1, "glass");
    EXPECT_EQ(std::string(spaced.Records[1].Name, 16), std::string("glass          \0", 16));
    // Names longer than 15 characters are cut to 15.
    spaced.Rename(1, "A_NAME_LONGER_THAN_15");
    EXPECT_EQ(spaced.Records[1].NameText(), "A_NAME_LONGER_T");
    EXPECT_EQ(spaced.FindByName("a_name_longer_t"), 1);

    MatLibrary nulled;
    ASSERT_TRUE(nulled.Parse(BuildMatCompact({Full("HULL", 1, ""), Full("CANOPY", 2, "")}), test::Checked()));
    // Record 0 becomes NUL-padded after its four letters.
    std::memset(nulled.Records[0].Name + 4, 0, 12);  // the other name NUL-padded
    // The new name's trailing spaces are dropped before NUL padding is applied.
    nulled.Rename(1, "GLASS   ");
    EXPECT_EQ(std::string(nulled.Records[1].Name, 16), std::string("GLASS\0\0\0\0\0\0\0\0\0\0\0", 16));
}

TEST(MatLibrary, RecordsAddedDuplicatedAndRemovedKeepNamesUniqueAndTheCountRight) {
    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(BuildMatCompact(Three()), test::Checked()));
    Diagnostics diag;
    MatMaterial fields = Full("IGNORED", 70, "NEW.SPR");
    // AddRecord returns the new record's index. The name comes from its first argument and every
    // other field from the given material, so "IGNORED" is never used.
    EXPECT_EQ(lib.AddRecord("New", fields, diag), 3) << diag.Error;
    EXPECT_EQ(std::string(lib.Records[3].Name, 16), std::string("New            \0", 16));  // spaces, as the others
    EXPECT_EQ(lib.Records[3].Colour, 70);
    EXPECT_STREQ(lib.Records[3].SPRFile, "NEW.SPR");
    // DuplicateRecord appends a copy of record 0 under the new name and returns its index.
    EXPECT_EQ(lib.DuplicateRecord(0, "HULL-COPY", diag), 4) << diag.Error;
    MatMaterial copy = lib.Records[4];
    std::memcpy(copy.Name, lib.Records[0].Name, 16);
    ExpectSame(copy, lib.Records[0], true);  // every field but the name

    // Names unique without regard to letter case and padding, 1 to 15 printable characters.
    const struct {
        std::string Name;
        const char* Reason;
    } refused[] = {{"hull", "already holds a material named \"HULL\""},
                   {"NEW   ", "already holds a material named \"New\""},
                   {std::string("glass\0\0", 7), "already holds"},
                   {"ABCDEFGHIJKLMNOP", "longer than 15 characters"},
                   {"   ", "needs a name"},
                   {"TAB\tNAME", "not printable"},
                   {"\xC3\xA9T\xC3\xA9", "not printable"}};
    // Each refusal returns -1 and puts its reason in the error text.
    for (const auto& r : refused) {
        Diagnostics refusal;
        EXPECT_EQ(lib.AddRecord(r.Name, fields, refusal), -1) << r.Name;
        EXPECT_NE(refusal.Error.find(r.Reason), std::string::npos) << r.Name << ": " << refusal.Error;
    }
    Diagnostics none;
    // Index 9 is past the five records, so nothing is duplicated.
    EXPECT_EQ(lib.DuplicateRecord(9, "OTHER", none), -1);
    // The second argument leaves that record out of the duplicate check.
    EXPECT_EQ(lib.RecordNameProblem("hull", 0), "");  // a record may keep its own name
    EXPECT_EQ(lib.NumRecords, 5);

    // Removing index 1 shifts later records down, so the copy moves from index 4 to 3 and index 4
    // no longer exists.
    EXPECT_TRUE(lib.RemoveRecord(1));
    EXPECT_FALSE(lib.RemoveRecord(4));
    EXPECT_EQ(lib.NumRecords, 4);
    EXPECT_EQ(lib.FindByName("GLASS"), -1);
    EXPECT_EQ(lib.FindByName("hull-copy"), 3);
    // The count written is the number of records written.
    const Bytes bytes = lib.SaveToBytes();
    EXPECT_EQ(bytes.size(), 4 + 4 * kMatCompactRecord);
    MatLibrary back;
    ASSERT_TRUE(back.Parse(bytes, test::Checked()));
    ASSERT_EQ(back.NumRecords, 4);
    for (size_t i = 0; i < 4; ++i) ExpectSame(back.Records[i], lib.Records[i], true);

    // A library whose names are NUL-padded gets NUL-padded names.
    MatLibrary nulled;
    ASSERT_TRUE(nulled.Parse(BuildMatCompact({Full("HULL", 1, "")}), test::Checked()));
    std::memset(nulled.Records[0].Name + 4, 0, 12);
    // The new name follows the NUL padding of the only other record.
    EXPECT_EQ(nulled.AddRecord("GLASS", NewMatMaterial(5), diag), 1);
    EXPECT_EQ(std::string(nulled.Records[1].Name, 16), std::string("GLASS\0\0\0\0\0\0\0\0\0\0\0", 16));

    // 65535 records are as many as the count can say.
    MatLibrary full;
    // The records are filled in directly, without AddRecord, to reach the limit of the 16-bit
    // count.
    full.Records.assign(65535, MakeMatMaterial("X", 0));
    full.NumRecords = 65535;
    Diagnostics refusal;
    // The refusal names the 65535 limit and leaves the count unchanged.
    EXPECT_EQ(full.AddRecord("ONE-MORE", fields, refusal), -1);
    EXPECT_NE(refusal.Error.find("65535"), std::string::npos) << refusal.Error;
    EXPECT_EQ(full.NumRecords, 65535);
}

class MatLibrarySave : public InTempDir {};

TEST_F(MatLibrarySave, SaveWritesCompactAndKeepsTheOldFileOnFailure) {
    MatLibrary lib;
    ASSERT_TRUE(lib.Parse(BuildMatLong(Three()), test::Checked()));
    ASSERT_TRUE(lib.Save("MOTHS.MAT", test::Checked()));
    // Save writes the compact bytes even though the library was read from the long layout.
    EXPECT_EQ(Get("MOTHS.MAT"), lib.SaveToBytes());

    Bytes before = Get("MOTHS.MAT");
    lib.Records.pop_back();
    lib.NumRecords = 2;
    // The next write fails after 10 bytes, and the file saved before must be left as it was.
    FailNextWriteAfterBytes = 10;
    Diagnostics diag;
    EXPECT_FALSE(lib.Save("MOTHS.MAT", diag));
    EXPECT_EQ(diag.Error, "The file MOTHS.MAT could not be written: simulated write failure.");
    EXPECT_EQ(Get("MOTHS.MAT"), before);
    Diagnostics noFolder;
    // A path into a folder that does not exist also fails, and the message names the path.
    EXPECT_FALSE(lib.Save("no-such-dir/MOTHS.MAT", noFolder));
    EXPECT_NE(noFolder.Error.find("no-such-dir/MOTHS.MAT could not be written"), std::string::npos) << noFolder.Error;
}

}  // namespace
}  // namespace moldrake
