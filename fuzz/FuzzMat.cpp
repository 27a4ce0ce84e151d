// MAT library bytes as the libraries load at start: the parser, then "Save" of the "&Materials"
// tab, whose compact file must read back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "resources/MatLibrary.h"

using namespace moldrake;

namespace {

// Field by field: the struct has alignment holes whose bytes mean nothing.
bool SameRecord(const MatMaterial& a, const MatMaterial& b) {
    return std::memcmp(a.Name, b.Name, sizeof a.Name) == 0 && std::memcmp(a.SPRFile, b.SPRFile, sizeof a.SPRFile) == 0 &&
           a.Colour == b.Colour && a.Unknown == b.Unknown && a.Unknown1 == b.Unknown1 && a.Unknown2 == b.Unknown2 &&
           a.Padding1 == b.Padding1 && a.AmbientLight == b.AmbientLight && a.Padding2 == b.Padding2 &&
           a.Transparency == b.Transparency && a.Padding3 == b.Padding3 && a.AmbientColour == b.AmbientColour &&
           a.Padding4 == b.Padding4 && a.Shinniness == b.Shinniness && a.Padding5 == b.Padding5 &&
           a.Unknown3 == b.Unknown3 && a.Padding6 == b.Padding6 && a.HasTransparency == b.HasTransparency;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MatLibrary library;
    Diagnostics diag;
    if (!library.Parse(Bytes(data, data + size), diag)) {
        FUZZ_CHECK(!diag.Error.empty());
        return 0;
    }
    FUZZ_CHECK(library.Records.size() == library.NumRecords);
    for (const MatMaterial& m : library.Records) {
        FUZZ_CHECK(m.Name[15] == '\0' && m.SPRFile[12] == '\0');
        FUZZ_CHECK(library.FindByName(m.NameText()) >= 0);
    }
    Bytes saved = library.SaveToBytes();
    MatLibrary again;
    FUZZ_CHECK(again.Parse(saved, diag));
    FUZZ_CHECK(again.NumRecords == library.NumRecords && again.FormatVersion == 2);
    for (size_t i = 0; i < library.Records.size(); ++i)
        FUZZ_CHECK(SameRecord(again.Records[i], library.Records[i]));
    FUZZ_CHECK(again.SaveToBytes() == saved);
    return 0;
}
