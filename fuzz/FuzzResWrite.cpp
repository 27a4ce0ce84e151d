// RES archive bytes written back by the archive writer: unchanged, then with the first entry
// removed and an entry put. What is written always reads back as the directory the changes give,
// with every entry's data as it was (or as put); an unchanged archive comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "resources/ResArchive.h"
#include "resources/ResWriter.h"

using namespace moldrake;

namespace {

bool SameEntry(const ResEntry& a, const ResEntry& b) {
    return a.EntryWord == b.EntryWord && std::memcmp(a.Name, b.Name, 16) == 0 && a.Size == b.Size;
}

Bytes DataOf(const ResArchive& archive, const Bytes& bytes, size_t index) {
    Bytes out;
    Diagnostics diag;
    FUZZ_CHECK(archive.ReadEntryFromBytes(index, bytes, out, diag));
    return out;
}

// Some entry keeps data that does not lie before the directory: the one refusal of the writer
// that does not come from the changes.
bool HasDataOutsideTheData(const ResArchive& a) {
    for (const ResEntry& e : a.Entries)
        if (uint64_t(e.Offset) + e.Size > a.DirectoryOffset) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes in(data, data + size);
    ResArchive a;
    Diagnostics opened;
    if (!a.OpenFromBytes(in, opened)) return 0;

    Bytes out;
    Diagnostics diag;
    if (!WriteResArchiveBytes(a, in, {}, out, diag)) {
        FUZZ_CHECK(HasDataOutsideTheData(a) && !diag.Error.empty());
    } else {
        const uint64_t directoryEnd = uint64_t(a.DirectoryOffset) + 4 + 28 * uint64_t(a.NumEntries);
        if (directoryEnd + 4 <= in.size()) FUZZ_CHECK(out == in);
        ResArchive b;
        FUZZ_CHECK(b.OpenFromBytes(out, opened));
        FUZZ_CHECK(b.NumEntries == a.NumEntries && b.DirectoryWord == a.DirectoryWord);
        for (size_t i = 0; i < a.Entries.size(); ++i) {
            FUZZ_CHECK(SameEntry(a.Entries[i], b.Entries[i]));
            FUZZ_CHECK(DataOf(a, in, i) == DataOf(b, out, i));
        }
    }

    std::vector<ResChange> changes;
    if (!a.Entries.empty() && a.Find(PadResourceName(a.Entries[0].NameText())) > 0)
        changes.push_back({ResChangeKind::Remove, a.Entries[0].NameText(), {}});
    changes.push_back({ResChangeKind::Put, "FUZZ.SPR", Bytes(in.begin(), in.begin() + long(std::min<size_t>(size, 64)))});
    ResPlan plan;
    Diagnostics planned;
    if (!PlanResChanges(a, changes, plan, planned)) {
        FUZZ_CHECK(a.NumEntries == 65535 && !planned.Error.empty());  // no room for one more entry
        return 0;
    }
    Diagnostics written;
    if (!WriteResArchiveBytes(a, in, changes, out, written)) {
        FUZZ_CHECK(!written.Error.empty());
        return 0;
    }
    ResArchive c;
    FUZZ_CHECK(c.OpenFromBytes(out, opened));
    FUZZ_CHECK(c.DirectoryWord == a.DirectoryWord && c.Entries.size() == plan.Entries.size());
    for (size_t i = 0; i < plan.Entries.size(); ++i) {
        const ResPlannedEntry& p = plan.Entries[i];
        FUZZ_CHECK(SameEntry(c.Entries[i], p.Entry));
        FUZZ_CHECK(uint64_t(c.Entries[i].Offset) + c.Entries[i].Size <= c.DirectoryOffset);
        const Bytes expected = p.Change >= 0 ? changes[size_t(p.Change)].Data : DataOf(a, in, size_t(p.Original));
        FUZZ_CHECK(DataOf(c, out, i) == expected);
    }
    // What the writer writes, it writes back unchanged byte for byte.
    Bytes again;
    Diagnostics rewritten;
    FUZZ_CHECK(WriteResArchiveBytes(c, out, {}, again, rewritten) && again == out);
    return 0;
}
