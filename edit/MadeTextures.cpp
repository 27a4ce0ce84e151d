#include "edit/MadeTextures.h"

#include <filesystem>

#include "common/FileUtil.h"
#include "common/Names.h"

namespace moldrake {

namespace {

bool Names(const MatLibrary& library, const std::string& file) {
    for (const MatMaterial& record : library.Records)
        if (NamesEqualNoCase(TrimName(record.SprText()), file)) return true;
    return false;
}

}  // namespace

void MadeTextures::Made(const std::string& file, Bytes data) {
    for (Texture& texture : Textures) {
        if (NamesEqualNoCase(texture.File, file)) {
            texture.Data = std::move(data);
            return;
        }
    }
    Textures.push_back({file, std::move(data)});
}

std::vector<std::string> MadeTextures::Tidy(const Document& doc, bool discarding) {
    std::vector<std::string> removed;
    if (Textures.empty()) return removed;
    // The libraries as they are saved: what the loader reads at the next start.
    MatLibrary saved[3];
    for (int library = 0; library < 3; ++library) {
        Bytes bytes;
        Diagnostics unused;  // a library that is not there names nothing
        if (doc.Resources().LoadResource(LibraryFileName(library), bytes, unused)) saved[library].Parse(bytes, unused);
    }
    for (const Texture& texture : Textures) {
        bool named = false;
        for (int library = 0; library < 3 && !named; ++library)
            named = Names(saved[library], texture.File) || (!discarding && Names(doc.Library(library), texture.File));
        const std::string path = (std::filesystem::path(Folder) / texture.File).string();
        Bytes now;
        const bool there = ReadWholeFile(path, now);
        if (named && !there) {
            Diagnostics unused;  // a texture that cannot be written back shows as missing, as any other
            WriteFileAtomic(path, texture.Data, unused);
        } else if (!named && there && now == texture.Data) {
            std::error_code ec;
            if (std::filesystem::remove(path, ec)) removed.push_back(texture.File);
        }
    }
    return removed;
}

}  // namespace moldrake
