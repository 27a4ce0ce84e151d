/*
 * Compares and checks the padded fixed-width names of the game's files, and picks the list item
 * that type-ahead letters select. Padding is always dropped with TrimName before names are
 * compared.
 */
#include "common/Names.h"

#include <cctype>

namespace moldrake {

std::string TrimName(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\0')) --end;
    return name.substr(0, end);
}

bool SameMaterialName(const std::string& a, const std::string& b) {
    const std::string x = TrimName(a), y = TrimName(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower((unsigned char)x[i]) != std::tolower((unsigned char)y[i])) return false;
    return true;
}

std::string EightThreeNameProblem(const std::string& name) {
    const std::string quoted = "\"" + name + "\"";
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return quoted + " has no extension (an 8.3 name is NAME.EXT)";
    if (name.find('.', dot + 1) != std::string::npos) return quoted + " has more than one dot (an 8.3 name is NAME.EXT)";
    // The checks run in this order, so each name gets one message. "README" has no extension,
    // "A.B.C" has two dots, and "ABCDEFGHI.TXT" (dot at 9) has too long a base.
    if (dot == 0 || dot > 8) return quoted + " needs a base name of 1 to 8 characters before the dot";
    const size_t extension = name.size() - dot - 1;
    if (extension == 0 || extension > 3) return quoted + " needs an extension of 1 to 3 characters after the dot";
    static const std::string kMarks = "!#$%&'()-@^_`{}~";
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // The one dot is skipped. Any byte of 0x80 or above is neither alphanumeric nor a mark, so
        // it fails.
        if (i == dot || alnum || kMarks.find(char(c)) != std::string::npos) continue;
        if (c == ' ') return quoted + " holds a space";
        return quoted + " holds a character an 8.3 name cannot hold";
    }
    return "";
}

namespace {

bool StartsWithIgnoringCase(const std::string& item, const std::string& typed) {
    // An item of spaces only leaves nothing to compare, and it never matches a non-empty `typed`.
    size_t i = item.find_first_not_of(' ');
    if (i == std::string::npos) i = item.size();
    if (item.size() - i < typed.size()) return false;
    for (size_t k = 0; k < typed.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(item[i + k])) != std::tolower(static_cast<unsigned char>(typed[k])))
            return false;
    return true;
}

int FindFrom(const std::vector<std::string>& items, int start, const std::string& typed) {
    const int n = int(items.size());
    for (int k = 0; k < n; ++k) {
        // Adding n keeps a negative start in range, and the last % wraps past the end. With n = 5,
        // start 7 searches 2, 3, 4, 0, 1.
        const int i = ((start % n) + n + k) % n;
        if (StartsWithIgnoringCase(items[size_t(i)], typed)) return i;
    }
    return -1;
}

}  // namespace

int TypeAheadMatch(const std::vector<std::string>& items, int current, const std::string& typed, bool fresh) {
    if (items.empty() || typed.empty()) return -1;
    // Items "apple", "avocado", "banana" with current 0: a fresh "a" looks from 1 and gives
    // "avocado", while a later "av" looks from 0 and also gives "avocado".
    const int from = current < 0 ? 0 : fresh ? current + 1 : current;
    const int found = FindFrom(items, from, typed);
    if (found >= 0) return found;
    if (typed.find_first_not_of(typed[0]) == std::string::npos)  // "hh": the next item with "h"
        return FindFrom(items, current + 1, typed.substr(0, 1));
    return -1;
}

}  // namespace moldrake
