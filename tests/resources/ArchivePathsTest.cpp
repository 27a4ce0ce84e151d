/*
 * Covers the settings file that names the two resource archives: ParseArchivePaths splits text
 * into a first and second path, FindSettingsFile picks the file's name in a folder, and
 * WriteArchivePaths and ReadArchivePaths round-trip both lines through that file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Checked.h"
#include "resources/ArchivePaths.h"

namespace moldrake {

// Each case pairs input text with the two paths expected: a CR before the line end is dropped,
// lines past the second are ignored, an absent line leaves its path empty, and a 300-character
// first line comes back as its first 255 characters.
TEST(ArchivePaths, ParsesTwoLinesAsBoundedLineReads) {
    struct Case { std::string text, first, second; };
    const std::string longLine(300, 'x');
    for (const Case& c : std::vector<Case>{
             {"a.res\nb.res\n", "a.res", "b.res"},
             {"a.res\nb.res\nignored\n", "a.res", "b.res"},
             {"only.res\n", "only.res", ""},
             {"a.res\r\nb.res\r\n", "a.res", "b.res"},
             {"a.res\nb.res", "a.res", "b.res"},  // no line end at the end
             {"", "", ""},
             // A first line of more than 255 characters is cut and the second read fails.
             {longLine + "\nb.res\n", std::string(255, 'x'), ""},
         }) {
        std::string first, second;
        ParseArchivePaths(c.text, first, second);
        EXPECT_EQ(first, c.first) << c.text.substr(0, 40);
        EXPECT_EQ(second, c.second) << c.text.substr(0, 40);
    }
}

TEST(ArchivePaths, FindsTheFileInAnyLetterCaseAndWritesBothLines) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "moldrake-archive-paths";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // With no settings file present the lowercase name is returned; once Settings.txt exists, its
    // own spelling is returned.
    EXPECT_EQ(FindSettingsFile(dir.string()), "settings.txt");
    std::ofstream(dir / "Settings.txt") << "x\n";
    EXPECT_EQ(FindSettingsFile(dir.string()), "Settings.txt");

    const std::string path = (dir / "Settings.txt").string();
    ASSERT_TRUE(WriteArchivePaths(path, "/games/HardWar.RES", "", test::Checked()));
    std::string a, b;
    ReadArchivePaths(path, a, b);
    EXPECT_EQ(a, "/games/HardWar.RES");
    EXPECT_EQ(b, "");
    std::string text;
    {
        std::ifstream in(path);  // closed before the folder is removed (Windows keeps an open file)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The empty second path still gets its own line end.
    EXPECT_EQ(text, "/games/HardWar.RES\n\n");
    fs::remove_all(dir);
}

}  // namespace moldrake
