// Inputs that once broke a resource reader (found by the fuzz targets in fuzz/). Each is kept as
// the reproducer's bytes; the sanitizer build of the suite (./scripts/test-sanitize) is what
// catches a relapse of an undefined-behaviour finding, the checks below catch the rest.
#include <gtest/gtest.h>

#include "resources/ResArchive.h"

namespace moldrake {
namespace {

// fuzz_res: an archive of eight zero bytes, a directory of no entries at offset 0. Reading the
// empty directory copied zero bytes into a vector without storage (memcpy from a null pointer).
TEST(ResourcesRegression, ArchiveWithAnEmptyDirectoryOpensWithNoEntries) {
    const Bytes reproducer = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ResArchive archive;
    Diagnostics diag;
    ASSERT_TRUE(archive.OpenFromBytes(reproducer, diag)) << diag.Error;
    EXPECT_EQ(archive.NumEntries, 0);
    EXPECT_TRUE(archive.Entries.empty());
    EXPECT_EQ(archive.Find("HARDWAR .PAL"), -1);
}

}  // namespace
}  // namespace moldrake
