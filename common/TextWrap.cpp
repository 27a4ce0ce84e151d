/*
 * Splits the text at its newlines, wraps each line on its own and joins the pieces with the same
 * newlines. Each cut is made at spaces so a piece fits the room left, and the pieces after the
 * first of a "- " line start with two spaces and get two characters less room.
 */
#include "common/TextWrap.h"

namespace moldrake {

namespace {

void WrapLine(const std::string& line, size_t width, std::string& out) {
    const size_t indent = line.rfind("- ", 0) == 0 ? 2 : 0;  // of the lines after the first
    size_t start = 0, room = width;
    while (line.size() - start > room) {
        // The last space that leaves at most `room` characters on this line; else the first after.
        size_t cut = line.rfind(' ', start + room);
        // No space within the room: cut at the first space after it, so an overlong word stays
        // whole.
        if (cut == std::string::npos || cut <= start) cut = line.find(' ', start + room);
        if (cut == std::string::npos) break;
        size_t end = cut;
        while (end > start && line[end - 1] == ' ') --end;
        out.append(line, start, end - start);
        out += '\n';
        out.append(indent, ' ');
        start = line.find_first_not_of(' ', cut);
        // Only spaces follow the cut: they are dropped and nothing more is written.
        if (start == std::string::npos) return;
        // With width 10 and a "- " item, room becomes 8; a width at or below the indent still
        // leaves room 1.
        room = width > indent ? width - indent : 1;
    }
    out.append(line, start, std::string::npos);
}

}  // namespace

std::string WrapLines(const std::string& text, size_t width) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text.
        WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width, out);
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

}  // namespace moldrake
