// Shared by the fuzz targets: a stop that libFuzzer reports as a finding when a property that
// must hold for every input does not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "resources/Palette.h"

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// A game palette of 256 colours, as HARDWAR.PAL would give.
inline const moldrake::Palette& FuzzGamePalette() {
    static const moldrake::Palette palette = [] {
        moldrake::Palette p;
        p.NumColours = 256;
        for (int i = 0; i < 256; ++i) p.Colours.insert(p.Colours.end(), {uint8_t(i % 64), uint8_t(i / 4), 7});
        return p;
    }();
    return palette;
}
