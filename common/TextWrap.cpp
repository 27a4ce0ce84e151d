#include "common/TextWrap.h"

namespace moldrake {

namespace {

void WrapLine(const std::string& line, size_t width, std::string& out) {
    const std::string indent = line.rfind("- ", 0) == 0 ? "  " : "";
    size_t start = 0;
    bool first = true;
    while (true) {
        const std::string& prefix = first ? std::string() : indent;
        const size_t room = width > prefix.size() ? width - prefix.size() : 1;
        if (line.size() - start <= room) {
            out += prefix + line.substr(start);
            return;
        }
        // The last space that leaves at most `room` characters on this line; else the first after.
        size_t cut = line.rfind(' ', start + room);
        if (cut == std::string::npos || cut <= start) cut = line.find(' ', start + room);
        if (cut == std::string::npos) {
            out += prefix + line.substr(start);
            return;
        }
        size_t end = cut;
        while (end > start && line[end - 1] == ' ') --end;
        out += prefix + line.substr(start, end - start) + "\n";
        start = cut + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        first = false;
    }
}

}  // namespace

std::string WrapLines(const std::string& text, size_t width) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width, out);
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

}  // namespace moldrake
