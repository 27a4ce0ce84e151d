// Every test program runs with a home folder of its own: a new empty folder made before the first
// test and removed after the last. What the program or a library keeps in the user's home (the
// toolkit's registry ~/.foxrc with the Recent Files, caches, desktop settings) goes there, so that
// no test reads the user's settings or leaves anything in them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace moldrake::test {
namespace {

class OwnHome : public ::testing::Environment {
public:
    void SetUp() override {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string folder = (base / "moldrake-home-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            // No home of its own: no test may run with the user's.
            std::fprintf(stderr, "no temporary home folder can be made; the tests are not run\n");
            std::exit(1);
        }
        Home = folder;
        setenv("HOME", Home.c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            unsetenv(variable);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(Home, ec);
    }

private:
    std::string Home;
};

const ::testing::Environment* const kOwnHome = ::testing::AddGlobalTestEnvironment(new OwnHome);

}  // namespace
}  // namespace moldrake::test
