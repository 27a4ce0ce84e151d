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

}  // namespace moldrake
