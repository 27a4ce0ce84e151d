// Every test program runs with a home folder of its own: a new empty folder made before the first
// test and removed after the last. What the program or a library keeps in the user's home (the
// toolkit's registry with the Recent Files, caches, desktop settings) goes there, so that no test
// reads the user's settings or leaves anything in them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/TempDir.h"
#include "common/TestPlatform.h"

namespace moldrake::test {
namespace {

class OwnHome : public ::testing::Environment {
public:
    void SetUp() override {
        Home = MakeTempDirectory("moldrake-home");
        if (Home.empty()) {
            // No home of its own: no test may run with the user's.
            std::fprintf(stderr, "no temporary home folder can be made; the tests are not run\n");
            std::exit(1);
        }
        UseOwnHome(PathText(Home));
    }
    void TearDown() override { RemoveTempDirectory(Home); }

private:
    std::filesystem::path Home;
};

const ::testing::Environment* const kOwnHome = ::testing::AddGlobalTestEnvironment(new OwnHome);

}  // namespace
}  // namespace moldrake::test
