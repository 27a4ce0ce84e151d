// RES archive bytes as "Set &HardWar.Res" meets them: the directory, then every entry loaded.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "resources/ResArchive.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes archiveBytes(data, data + size);
    ResArchive archive;
    Diagnostics diag;
    // A refused directory must leave no entries and state a reason.
    if (!archive.OpenFromBytes(archiveBytes, diag)) {
        FUZZ_CHECK(archive.Entries.empty() && !diag.Error.empty());
        return 0;
    }
    FUZZ_CHECK(archive.Entries.size() == archive.NumEntries);
    for (size_t i = 0; i < archive.Entries.size(); ++i) {
        Bytes entry;
        // A failed read is allowed here, but a read that succeeds cannot give more bytes than the
        // whole archive holds.
        if (archive.ReadEntryFromBytes(i, archiveBytes, entry, diag)) FUZZ_CHECK(entry.size() <= archiveBytes.size());
        const std::string name = archive.Entries[i].NameText();
        int found = archive.Find(name);
        // The check accepts this entry's own position (i + 1) or any earlier one, so with repeated
        // names an earlier entry may be the one found.
        FUZZ_CHECK(found >= 1 && size_t(found) <= i + 1);
        PadResourceName(name);
    }
    Bytes none;
    // The index one past the last entry must be refused.
    FUZZ_CHECK(!archive.ReadEntryFromBytes(archive.Entries.size(), archiveBytes, none, diag));
    return 0;
}
