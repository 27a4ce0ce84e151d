// MAT library bytes as the libraries load at start: the parser, then "Save" of the "&Materials"
// tab, whose compact file must read back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "resources/MatLibrary.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MatLibrary library;
    if (!library.Parse(Bytes(data, data + size))) return 0;
    FUZZ_CHECK(library.Records.size() == library.NumRecords);
    for (const MatMaterial& m : library.Records) {
        FUZZ_CHECK(m.Name[15] == '\0' && m.SPRFile[12] == '\0');
        FUZZ_CHECK(library.FindByName(m.NameText()) >= 0);
    }
    Bytes saved = library.SaveToBytes();
    MatLibrary again;
    FUZZ_CHECK(again.Parse(saved));
    FUZZ_CHECK(again.NumRecords == library.NumRecords && again.FormatVersion == 2);
    for (size_t i = 0; i < library.Records.size(); ++i)
        FUZZ_CHECK(std::memcmp(&again.Records[i], &library.Records[i], sizeof(MatMaterial)) == 0);
    FUZZ_CHECK(again.SaveToBytes() == saved);
    return 0;
}
