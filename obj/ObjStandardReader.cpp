// One pass over the whole file held in memory: lines are windows onto the buffer (only a line
// continued with "\" is copied), integers are read with std::from_chars and floats with
// fast_float.
#include "obj/ObjStandardReader.h"

#include "common/Platform.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>


namespace moldrake {

namespace {

// Far beyond any file a model of at most 65535 vertices and surfaces comes from.
constexpr long long kMaxFileSize = 1LL << 30;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

struct Span {
    const char* P;
    const char* End;

    bool Empty() const { return P == End; }
    void SkipSpace() {
        while (P != End && IsSpace(*P)) ++P;
    }
    // The next word (up to white space).
    Span Word() {
        SkipSpace();
        const char* start = P;
        while (P != End && !IsSpace(*P)) ++P;
        return {start, P};
    }
    bool Is(const char* keyword) const {
        size_t n = std::strlen(keyword);
        return size_t(End - P) == n && std::memcmp(P, keyword, n) == 0;
    }
    // The rest of the line without the white space around it.
    std::string Rest() {
        SkipSpace();
        const char* end = End;
        while (end != P && IsSpace(end[-1])) --end;
        return std::string(P, end);
    }
    // True at the end of the line or at a comment.
    bool AtEnd() {
        SkipSpace();
        return P == End || *P == '#';
    }
};

class Reader {
public:
    Reader(ObjModel& model, Diagnostics& diag) : Model(model), Diag(diag) {}

    bool Run(const char* text, size_t size) {
        const char* p = text;
        const char* end = text + size;
        if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
        Reserve(p, end);

        int lineNumber = 0;
        std::string joined;  // a line continued with "\" onto the next ones
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* lineEnd = nl ? nl : end;
            const char* next = nl ? nl + 1 : end;
            ++lineNumber;
            const int first = lineNumber;
            Span line{p, TrimEnd(p, lineEnd)};
            if (line.End != line.P && line.End[-1] == '\\') {
                joined.assign(line.P, line.End - 1);
                while (next < end) {
                    nl = static_cast<const char*>(std::memchr(next, '\n', size_t(end - next)));
                    lineEnd = nl ? nl : end;
                    const char* partEnd = TrimEnd(next, lineEnd);
                    ++lineNumber;
                    const bool more = partEnd != next && partEnd[-1] == '\\';
                    joined += ' ';
                    joined.append(next, more ? partEnd - 1 : partEnd);
                    next = nl ? nl + 1 : end;
                    if (!more) break;
                }
                line = {joined.data(), joined.data() + joined.size()};
            }
            if (!ReadLine(line, first)) return false;
            p = next;
        }
        return true;
    }

private:
    static const char* TrimEnd(const char* p, const char* end) {
        while (end != p && IsSpace(end[-1])) --end;
        return end;
    }

    // Capacity from a first count of the lines that add entries, and of the faces in each run
    // (faces after a "usemtl", "g" or "o" line open a new group). Lines are counted as they start;
    // a line the count takes otherwise than the reading (indented, continued) only costs a
    // reservation.
    void Reserve(const char* p, const char* end) {
        size_t positions = 0, texCoords = 0, normals = 0;
        bool boundary = true;
        auto keywordEnds = [&](const char* q) { return q == end || IsSpace(*q) || *q == '\n'; };
        while (p < end) {
            if (p[0] == 'v' && p + 1 < end) {
                if (p[1] == ' ' || p[1] == '\t') ++positions;
                else if (p[1] == 't') ++texCoords;
                else if (p[1] == 'n') ++normals;
            } else if (p[0] == 'f' && keywordEnds(p + 1)) {
                if (boundary) RunFaces.push_back(0);
                boundary = false;
                ++RunFaces.back();
            } else if (((p[0] == 'g' || p[0] == 'o') && keywordEnds(p + 1)) ||
                       (end - p > 6 && std::memcmp(p, "usemtl", 6) == 0 && keywordEnds(p + 6))) {
                boundary = true;
            }
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!nl) break;
            p = nl + 1;
        }
        Model.Positions.reserve(Model.Positions.size() + positions * 3);
        Model.TexCoords.reserve(Model.TexCoords.size() + texCoords * 2);
        Model.Normals.reserve(Model.Normals.size() + normals * 3);
    }

    bool Refuse(int line, const std::string& why) { return Diag.Fail("Line " + std::to_string(line) + ": " + why + "."); }

    // Powers of ten that a float holds exactly.
    static constexpr float kExactTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

    static bool ReadFloat(Span& s, float& value) {
        s.SkipSpace();
        if (s.P != s.End && *s.P == '+') ++s.P;
        // Most files write plain decimals of a few digits ("-1.250000"). When the digits fit a
        // float's mantissa exactly, one division by an exact power of ten is correctly rounded:
        // the same float as the general parse, which takes everything else.
        const char* p = s.P;
        const bool negative = p != s.End && *p == '-';
        if (negative) ++p;
        uint32_t digits = 0;
        int count = 0, fraction = 0;
        auto readDigits = [&] {  // at most 9 in all: they fit in 32 bits
            for (; p != s.End && unsigned(*p - '0') < 10 && count < 9; ++p, ++count)
                digits = digits * 10 + uint32_t(*p - '0');
        };
        const char* start = p;
        readDigits();
        if (p != start && p != s.End && *p == '.') {
            const char* point = ++p;
            readDigits();
            fraction = int(p - point);
        }
        if (p != start && (p == s.End || IsSpace(*p)) && digits < (1u << 24) && fraction <= 10) {
            const float magnitude = float(digits) / kExactTens[fraction];
            value = negative ? -magnitude : magnitude;
            s.P = p;
            return true;
        }
        auto result = fast_float::from_chars(s.P, s.End, value);
        if (result.ec != std::errc() || (result.ptr != s.End && !IsSpace(*result.ptr))) return false;
        s.P = result.ptr;
        return true;
    }

    // `minimum` to `count` numbers; those not given stay 0. Numbers past `count` are ignored
    // (a "v" line may carry a weight or a colour).
    bool ReadFloats(Span s, int line, const char* keyword, int minimum, int count, std::vector<float>& out) {
        float values[3] = {0, 0, 0};
        for (int i = 0; i < count; ++i) {
            if (s.AtEnd()) {
                if (i >= minimum) break;
                return Refuse(line, std::string("a \"") + keyword + "\" line needs " + std::to_string(minimum) +
                                        " numbers.");
            }
            if (!ReadFloat(s, values[i])) {
                const Span word = s.Word();
                return Refuse(line, "\"" + std::string(word.P, word.End) + "\" on a \"" + keyword +
                                        "\" line is not a number.");
            }
        }
        out.insert(out.end(), values, values + count);
        return true;
    }

    // One index of a corner: relative indices resolved against the `count` entries read so far.
    bool ResolveIndex(int32_t& index, size_t count, int line, size_t corner, const char* what) {
        if (index >= 0) return true;
        return ResolveRelative(index, count, line, corner, what);
    }

    bool ResolveRelative(int32_t& index, size_t count, int line, size_t corner, const char* what) {
        const long long resolved = (long long)count + index + 1;
        if (resolved < 1)
            return Refuse(line, "corner " + std::to_string(corner) + ": the relative " + what + " index " +
                                    std::to_string(index) + " names no " + what + "; " + std::to_string(count) +
                                    " had been read before this line.");
        index = int32_t(resolved);
        return true;
    }

    // An index: an optional sign and decimal digits that fit in 32 bits.
    static bool ReadIndex(const char*& p, const char* end, int32_t& value) {
        if (p != end && *p == '+') ++p;
        const bool negative = p != end && *p == '-';
        if (negative) ++p;
        const char* start = p;
        uint64_t magnitude = 0;
        while (p != end && unsigned(*p - '0') < 10) {
            magnitude = magnitude * 10 + uint64_t(*p++ - '0');
            if (magnitude > 2147483648u) return false;
        }
        if (p == start || (!negative && magnitude > 2147483647u)) return false;
        value = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
        return true;
    }

    bool ReadFace(Span s, int line) {
        if (!RunOpen) {
            ObjGroup group;
            group.Name = GroupName;
            group.MaterialName = Material;
            if (RunsOpened < RunFaces.size()) group.Faces.reserve(RunFaces[RunsOpened]);
            ++RunsOpened;
            Model.Groups.push_back(std::move(group));
            RunOpen = true;
        }
        // The corners go straight into the face; a refused line ends the reading anyway.
        ObjFace& face = Model.Groups.back().Faces.emplace_back();
        face.Line = line;
        while (!s.AtEnd()) {
            // A corner is read where it stands; it ends at white space or the end of the line.
            const char* wordStart = s.P;
            const char* p = s.P;
            const char* const end = s.End;
            ObjFaceVertex v;
            bool texCoord = false, normal = false;
            bool ok = ReadIndex(p, end, v.PositionIndex);
            if (ok && p != end && *p == '/') {
                ++p;
                texCoord = p != end && *p != '/' && !IsSpace(*p);
                if (texCoord) ok = ReadIndex(p, end, v.TexCoordIndex);
                if (ok && p != end && *p == '/') {
                    ++p;
                    normal = true;
                    ok = ReadIndex(p, end, v.NormalIndex);
                }
            }
            if (!ok || (p != end && !IsSpace(*p))) {
                const Span word = Span{wordStart, end}.Word();
                return Refuse(line, "the face corner \"" + std::string(word.P, word.End) +
                                        "\" is not of the form v, v/vt, v//vn or v/vt/vn (or an index is too large).");
            }
            s.P = p;
            const size_t corner = face.Vertices.size() + 1;
            if (!ResolveIndex(v.PositionIndex, Model.NumPositions(), line, corner, "position") ||
                (texCoord &&
                 !ResolveIndex(v.TexCoordIndex, Model.NumTexCoords(), line, corner, "texture coordinate")) ||
                (normal && !ResolveIndex(v.NormalIndex, Model.NumNormals(), line, corner, "normal")))
                return false;
            face.Vertices.push_back(v);
        }
        return true;
    }

    bool ReadLine(Span s, int line) {
        Span keyword = s.Word();
        if (keyword.Empty() || *keyword.P == '#') return true;
        const size_t length = size_t(keyword.End - keyword.P);
        if (length <= 2) {
            const char a = keyword.P[0], b = length == 2 ? keyword.P[1] : '\0';
            if (a == 'v' && b == '\0') return ReadFloats(s, line, "v", 3, 3, Model.Positions);
            if (a == 'f' && b == '\0') return ReadFace(s, line);
            if (a == 'v' && b == 't') return ReadFloats(s, line, "vt", 1, 2, Model.TexCoords);
            if (a == 'v' && b == 'n') return ReadFloats(s, line, "vn", 3, 3, Model.Normals);
        }
        if (keyword.Is("usemtl")) {
            Material = s.Rest();
            RunOpen = false;
        } else if (keyword.Is("g")) {
            GroupName = s.Rest();
            RunOpen = false;
        } else if (keyword.Is("o")) {
            Model.ObjectName = s.Rest();
            GroupName = Model.ObjectName;
            RunOpen = false;
        } else if (keyword.Is("mtllib")) {
            Model.MaterialLibrary = s.Rest();
        }
        // Anything else (s, l, p, vp, mg, curves, unknown keywords) carries nothing the model keeps.
        return true;
    }

    ObjModel& Model;
    Diagnostics& Diag;
    std::string GroupName;
    std::string Material;
    bool RunOpen = false;  // the last group takes the next face
    std::vector<size_t> RunFaces;  // from the first count: the faces of each run
    size_t RunsOpened = 0;
};

}  // namespace

bool ReadStandardObj(ObjModel& model, const char* text, size_t size, Diagnostics& diag) {
    return Reader(model, diag).Run(text, size);
}

bool ReadStandardObjFile(ObjModel& model, const std::string& path, Diagnostics& diag) {
    if (path.empty()) return diag.Fail("No file name was given.");
    if (InfoOfPath(path).Directory) return diag.Fail("It is not a regular file.");
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFile(path, "rb"), std::fclose);
    if (!file) return diag.Fail(std::string("It cannot be opened: ") + std::strerror(errno) + ".");
    const PathInfo info = InfoOfFile(file.get());
    if (!info.Exists || info.Directory) return diag.Fail("It is not a regular file.");
    if (info.Size > uint64_t(kMaxFileSize))
        return diag.Fail("It is " + std::to_string(info.Size) + " bytes long; an OBJ file of a model is far smaller.");
    const size_t size = size_t(info.Size);
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (std::fread(text.get(), 1, size, file.get()) != size) return diag.Fail("It could not be read to its end.");
    return ReadStandardObj(model, text.get(), size, diag);
}

}  // namespace moldrake
