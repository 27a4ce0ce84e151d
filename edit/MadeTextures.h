// The textures "Texture..." writes into the working folder for a library record. The file is
// written at once, so that the record's picture shows; it belongs to the record's edit: once no
// record names it any more (the edit undone, or the library's edits discarded) it is removed, and
// a redo that names it again writes it back. A texture a record of a library still names, in
// memory or as the loader finds the library on disk, stays.
#pragma once

#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "edit/Document.h"

namespace moldrake {

class MadeTextures {
public:
    explicit MadeTextures(std::string folder = ".") : Folder(std::move(folder)) {}

    // `file` (a plain name in the folder) was written with `data` for a record.
    void Made(const std::string& file, Bytes data);
    // Removes the textures made that no record names (in the libraries in memory, unless
    // `discarding`, and in the libraries as the loader reads them from the folder and the
    // archives), and writes back those a record names again. A file that no longer holds what was
    // written (replaced by the user) is left alone. Returns the names of the files removed.
    std::vector<std::string> Tidy(const Document& doc, bool discarding = false);

private:
    struct Texture {
        std::string File;
        Bytes Data;
    };
    std::string Folder;
    std::vector<Texture> Textures;
};

}  // namespace moldrake
