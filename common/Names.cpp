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
    if (dot == 0 || dot > 8) return quoted + " needs a base name of 1 to 8 characters before the dot";
    const size_t extension = name.size() - dot - 1;
    if (extension == 0 || extension > 3) return quoted + " needs an extension of 1 to 3 characters after the dot";
    static const std::string kMarks = "!#$%&'()-@^_`{}~";
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (i == dot || alnum || kMarks.find(char(c)) != std::string::npos) continue;
        if (c == ' ') return quoted + " holds a space";
        return quoted + " holds a character an 8.3 name cannot hold";
    }
    return "";
}

}  // namespace moldrake
