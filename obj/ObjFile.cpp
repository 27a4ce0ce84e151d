// ObjFile: the reader of the narrow OBJ dialect the program accepts, and the OBJ writer.
//
// The reader looks at the first one or two characters of a line, takes texts from fixed
// columns and tells the face forms apart by the number of slashes on the line. Numbers are
// scanned with the rules of the C library's scanf ("%i", "%f"), but by our own small scanner
// over the line held in memory, so nothing is read beyond the line and an index too large for
// 32 bits saturates instead of wrapping.
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/FileUtil.h"
#include "obj/ObjModel.h"

namespace moldrake {

std::string ObjFile::LastMaterial;

namespace {

// Longest line the reader keeps; the rest of a longer line is skipped.
constexpr size_t kMaxLineLength = 255;

// scanf-style scanning over one NUL-terminated line.
class LineScanner {
public:
    explicit LineScanner(const char* text) : P(text) {}

    // A space in a scanf format: any amount of white space, also none.
    void Space() {
        while (*P != '\0' && std::isspace(static_cast<unsigned char>(*P))) ++P;
    }

    // An ordinary character in a scanf format: must be the next character.
    bool Literal(char c) {
        if (*P != c) return false;
        ++P;
        return true;
    }

    // "%i": white space, an optional sign, then 0x... hexadecimal, 0... octal or decimal digits.
    bool Int(int32_t& value) {
        Space();
        const char* s = P;
        bool negative = false;
        if (*s == '+' || *s == '-') negative = *s++ == '-';
        int base = 10;
        bool hexPrefix = false;
        if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            base = 16;
            s += 2;
            hexPrefix = true;  // "0x" alone reads as 0, as the C library's scanf takes it
        } else if (s[0] == '0') {
            base = 8;
        }
        long long magnitude = 0;
        const char* digitsStart = s;
        for (;; ++s) {
            int digit = DigitValue(*s);
            if (digit < 0 || digit >= base) break;
            if (magnitude <= (long long)INT32_MAX + 1) magnitude = magnitude * base + digit;
        }
        if (s == digitsStart && !hexPrefix) return false;  // no digits: the field does not match
        long long v = negative ? -magnitude : magnitude;
        if (v > INT32_MAX) v = INT32_MAX;
        if (v < INT32_MIN) v = INT32_MIN;
        value = int32_t(v);
        P = s;
        return true;
    }

    // "%f": white space, then a floating-point number as strtod reads it.
    bool Float(float& value) {
        Space();
        char* end = nullptr;
        float v = std::strtof(P, &end);
        if (end == P) return false;
        value = v;
        P = end;
        return true;
    }

private:
    static int DigitValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    const char* P;
};

// Text from a fixed column to the end of the line; empty when the line is shorter.
std::string TextFrom(const std::string& line, size_t column) {
    return line.size() > column ? line.substr(column) : std::string();
}

// Scans up to `count` floats separated by spaces (format "%f %f %f"); missing ones stay 0.
void ScanFloats(const std::string& line, size_t column, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    if (line.size() <= column) return;
    LineScanner scan(line.c_str() + column);
    for (int i = 0; i < count; ++i) {
        if (i > 0) scan.Space();
        if (!scan.Float(out[i])) return;
    }
}

ObjGroup& EnsureGroup(ObjModel& model) {
    if (model.Groups.empty()) model.Groups.emplace_back();
    return model.Groups.back();
}

void ReadFaceLine(ObjModel& model, const std::string& line, int lineNumber) {
    size_t slashes = 0;
    for (char c : line)
        if (c == '/') ++slashes;

    // The unnamed group is made before the form is chosen: a face line that is then skipped
    // still creates it.
    ObjGroup& group = EnsureGroup(model);

    ObjFace face;
    face.Line = lineNumber;
    const char* text = line.size() > 2 ? line.c_str() + 2 : "";
    LineScanner scan(text);

    if (slashes == 0) {
        // "%i %i %i"
        face.Vertices.resize(3);
        for (int c = 0; c < 3; ++c) {
            if (c > 0) scan.Space();
            if (!scan.Int(face.Vertices[c].PositionIndex)) break;
        }
    } else if (slashes == 3) {
        // "%i/%i %i/%i %i/%i"
        face.Vertices.resize(3);
        for (int c = 0; c < 3; ++c) {
            if (c > 0) scan.Space();
            if (!scan.Int(face.Vertices[c].PositionIndex)) break;
            if (!scan.Literal('/') || !scan.Int(face.Vertices[c].TexCoordIndex)) break;
        }
    } else if (slashes >= 6 && slashes <= 16 && slashes % 2 == 0) {
        // k copies of " %i/%i/%i"
        const size_t corners = slashes / 2;
        face.Vertices.resize(corners);
        for (size_t c = 0; c < corners; ++c) {
            ObjFaceVertex& v = face.Vertices[c];
            scan.Space();
            if (!scan.Int(v.PositionIndex)) break;
            if (!scan.Literal('/') || !scan.Int(v.TexCoordIndex)) break;
            if (!scan.Literal('/') || !scan.Int(v.NormalIndex)) break;
        }
    } else {
        return;  // unsupported form: no face
    }
    group.Faces.push_back(std::move(face));
}

void ReadLine(ObjModel& model, const std::string& line, int lineNumber) {
    if (line.empty()) return;
    switch (line[0]) {
    case 'f':
        ReadFaceLine(model, line, lineNumber);
        break;
    case 'g': {
        ObjGroup group;
        group.Name = TextFrom(line, 2);
        model.Groups.push_back(std::move(group));
        break;
    }
    case 'm':
        model.MaterialLibrary = TextFrom(line, 7);
        break;
    case 'o':
        model.ObjectName = TextFrom(line, 2);
        break;
    case 'u':
        EnsureGroup(model).MaterialName = TextFrom(line, 7);
        break;
    case 'v': {
        char second = line.size() > 1 ? line[1] : '\0';
        float values[3];
        if (second == ' ') {
            ScanFloats(line, 2, values, 3);
            model.Positions.insert(model.Positions.end(), values, values + 3);
        } else if (second == 'n') {
            ScanFloats(line, 3, values, 3);
            model.Normals.insert(model.Normals.end(), values, values + 3);
        } else if (second == 't') {
            ScanFloats(line, 3, values, 2);
            model.TexCoords.insert(model.TexCoords.end(), values, values + 2);
        }
        break;
    }
    default:
        break;  // comments, smoothing groups, lines, points, empty lines, ...
    }
}

// "%g": six significant digits, trailing zeros dropped.
void AppendFloat(std::string& out, float value) {
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    out.append(buf, r.ptr);
}

void AppendInt(std::string& out, int32_t value) {
    char buf[16];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// What the text will need, from the counts: a number takes at most 13 characters ("-1.23457e+06").
size_t EstimatedTextBytes(const ObjModel& model) {
    size_t bytes = 64 + model.ObjectName.size() + model.MaterialLibrary.size();
    bytes += (model.Positions.size() + model.Normals.size() + model.TexCoords.size()) * 14;
    for (const ObjGroup& group : model.Groups) {
        bytes += 16 + group.Name.size() + group.MaterialName.size() + ObjFile::LastMaterial.size();
        for (const ObjFace& face : group.Faces) bytes += 4 + face.Vertices.size() * 36;
    }
    return bytes + model.LoosePositions.size() * 16;
}

}  // namespace

void ObjFile::ReadText(ObjModel& model, const std::string& text) {
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        ++lineNumber;

        size_t length = end - pos;
        // A line end written as CR LF counts as the line end alone.
        if (length > 0 && text[end - 1] == '\r') --length;
        // Only the first 255 characters of a line are kept; the rest of it is skipped.
        if (length > kMaxLineLength) length = kMaxLineLength;
        std::string line = text.substr(pos, length);
        // The line is a C text: it ends at a NUL byte.
        size_t nul = line.find('\0');
        if (nul != std::string::npos) line.resize(nul);

        ReadLine(model, line, lineNumber);
        pos = next;
    }
}

bool ObjFile::Read(ObjModel& model, const std::string& path, Diagnostics& diag) {
    if (path.empty()) return diag.Fail("No file name was given.");
    std::string text;
    if (!ReadWholeFile(path, text, diag)) return false;
    ReadText(model, text);
    return true;
}

std::string ObjFile::WriteText(const ObjModel& model) {
    std::string out;
    out.reserve(EstimatedTextBytes(model));
    out += "mtllib " + model.MaterialLibrary + "\n";
    out += "o " + model.ObjectName + "\n";
    // One `tag` line per `width` numbers (a short tail is left out), then a blank line.
    auto appendLines = [&out](const char* tag, const std::vector<float>& numbers, size_t width) {
        for (size_t i = 0; i + width <= numbers.size(); i += width) {
            out += tag;
            for (size_t k = 0; k < width; ++k) {
                out += ' ';
                AppendFloat(out, numbers[i + k]);
            }
            out += '\n';
        }
        out += '\n';
    };
    appendLines("v", model.Positions, 3);
    appendLines("vt", model.TexCoords, 2);
    appendLines("vn", model.Normals, 3);
    for (const ObjGroup& group : model.Groups) {
        out += "g " + group.Name + "\n";
        // A group without a material of its own repeats the material written last (in this run).
        if (!group.MaterialName.empty()) LastMaterial = group.MaterialName;
        out += "usemtl " + LastMaterial + "\n";
        for (const ObjFace& face : group.Faces) {
            out += "f ";
            // An index the face does not give (-1) is left out, in the standard forms v, v/vt,
            // v//vn: written as -1 it would read back as a relative index.
            for (const ObjFaceVertex& v : face.Vertices) {
                AppendInt(out, v.PositionIndex);
                if (v.TexCoordIndex != -1 || v.NormalIndex != -1) out += '/';
                if (v.TexCoordIndex != -1) AppendInt(out, v.TexCoordIndex);
                if (v.NormalIndex != -1) {
                    out += '/';
                    AppendInt(out, v.NormalIndex);
                }
                out += ' ';
            }
            out += '\n';
        }
    }
    for (int32_t v : model.LoosePositions) {
        out += "l ";
        AppendInt(out, v);
        out += ' ';
        AppendInt(out, v);
        out += '\n';
    }
    return out;
}

bool ObjFile::Write(const ObjModel& model, const std::string& path, Diagnostics& diag) {
    if (path.empty()) return diag.Fail("No file name was given to write to.");
    // The material carried from group to group changes only when the file is really written.
    std::string lastBefore = LastMaterial;
    std::string text = WriteText(model);
    if (!WriteFileAtomic(path, text, diag)) {
        LastMaterial = lastBefore;
        return false;
    }
    return true;
}

}  // namespace moldrake
