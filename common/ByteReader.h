// A bounds-checked little-endian reader over a byte span, shared by every format reader.
//
// Reads never go past the end of the span. A read that finds too few bytes yields
// zeros for what is missing and marks the reader as short (`Short()`); readers that
// want the lenient "missing data reads as zero" behaviour simply carry on, readers
// that must refuse check `Remaining()` before they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace moldrake {

using Bytes = std::vector<uint8_t>;

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    explicit ByteReader(const Bytes& bytes) : Data(bytes.data()), Size(bytes.size()) {}

    size_t Tell() const { return Pos; }
    size_t Length() const { return Size; }
    size_t Remaining() const { return Pos < Size ? Size - Pos : 0; }
    bool Short() const { return WasShort; }
    void ClearShort() { WasShort = false; }

    // Moves to an absolute position; a position beyond the end is kept (later reads yield zeros).
    void Seek(size_t pos) { Pos = pos; }
    void Skip(size_t n) { Pos = (n > SIZE_MAX - Pos) ? SIZE_MAX : Pos + n; }

    // Copies n bytes into out; bytes beyond the end of the span are zero.
    void Read(void* out, size_t n) {
        auto* dst = static_cast<uint8_t*>(out);
        size_t avail = Remaining();
        size_t take = n < avail ? n : avail;
        if (take > 0) std::memcpy(dst, Data + Pos, take);
        if (take < n) {
            std::memset(dst + take, 0, n - take);
            WasShort = true;
        }
        Skip(n);
    }

    // The fixed-size reads take a direct path while the bytes are there.
    uint8_t U8() {
        if (Pos < Size) return Data[Pos++];
        uint8_t b[1];
        Read(b, 1);
        return b[0];
    }
    uint16_t U16() {
        uint8_t b[2];
        if (Pos < Size && Size - Pos >= 2) {
            b[0] = Data[Pos], b[1] = Data[Pos + 1];
            Pos += 2;
        } else {
            Read(b, 2);
        }
        return uint16_t(b[0] | (b[1] << 8));
    }
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32() {
        uint8_t b[4];
        if (Pos < Size && Size - Pos >= 4) {
            std::memcpy(b, Data + Pos, 4);
            Pos += 4;
        } else {
            Read(b, 4);
        }
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t I32() { return int32_t(U32()); }

    // n little-endian 16-bit words in one copy; words (or the high byte of a word) beyond the
    // end of the span are zero, as n calls of I16 would give.
    void ReadI16s(int16_t* out, size_t n) {
        Read(out, n * 2);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        for (size_t i = 0; i < n; ++i) out[i] = int16_t(__builtin_bswap16(uint16_t(out[i])));
#endif
    }
    void ReadU16s(uint16_t* out, size_t n) { ReadI16s(reinterpret_cast<int16_t*>(out), n); }

private:
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    bool WasShort = false;
};

// Little-endian writer into a growing byte vector.
class ByteWriter {
public:
    Bytes Out;
    void U8(uint8_t v) { Out.push_back(v); }
    void U16(uint16_t v) { Out.push_back(uint8_t(v)); Out.push_back(uint8_t(v >> 8)); }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v) { for (int i = 0; i < 4; ++i) Out.push_back(uint8_t(v >> (8 * i))); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void Raw(const void* p, size_t n) { auto* b = static_cast<const uint8_t*>(p); Out.insert(Out.end(), b, b + n); }
    void Zeros(size_t n) { Out.insert(Out.end(), n, 0); }
    // n 16-bit words in one copy.
    void I16s(const int16_t* words, size_t n) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        for (size_t i = 0; i < n; ++i) I16(words[i]);
#else
        Raw(words, n * 2);
#endif
    }
    size_t Tell() const { return Out.size(); }
    // Overwrites bytes already written (used to patch headers).
    void PatchU32(size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) Out[at + i] = uint8_t(v >> (8 * i)); }
};

}  // namespace moldrake
