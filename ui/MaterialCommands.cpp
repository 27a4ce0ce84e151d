// The record commands of the "&Materials" page: "New", "Duplicate", "Delete" and "Texture...", and
// their keys.
#include <filesystem>
#include <string>

#include "common/Diagnostics.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "obj/NewMaterials.h"
#include "pictures/ImageImport.h"
#include "ui/MaterialsPanel.h"

namespace moldrake {

long MaterialsPanel::onNewRecord(FXObject*, FXSelector, void*) {
    const int library = LibraryTabBook()->getCurrent();
    if (library < 0 || library > 2) return 1;
    const MatLibrary& lib = doc_->Library(library);
    Edit edit;
    Diagnostics diag;
    if (!AddRecordEdit(lib, library, UniqueRecordName(lib, "NEW"), NewMatMaterial(), "New material", edit, diag)) {
        host_->TellUser("New material", "No material was added to " + std::string(LibraryFileName(library)) + ": " +
                                            diag.Error + ".");
        return 1;
    }
    if (!DoEdit(*doc_, *host_, edit)) return 1;
    // Its name is selected in the Name field: typing replaces it, Enter renames the record.
    editor_->FocusName();
    return 1;
}

long MaterialsPanel::onDuplicateRecord(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (!RecordToActOn(library, position, "duplicate")) return 1;
    const MatLibrary& lib = doc_->Library(library);
    const MatMaterial& record = lib.Records[size_t(position)];
    Edit edit;
    Diagnostics diag;
    if (!AddRecordEdit(lib, library, UniqueRecordName(lib, record.NameText()), record, "Duplicate material", edit,
                       diag)) {
        host_->TellUser("Duplicate material", "No copy was added to " + std::string(LibraryFileName(library)) + ": " +
                                                  diag.Error + ".");
        return 1;
    }
    DoEdit(*doc_, *host_, edit);
    return 1;
}

long MaterialsPanel::onDeleteRecord(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (!RecordToActOn(library, position, "delete")) return 1;
    const std::string name = TrimName(doc_->Library(library).Records[size_t(position)].NameText());
    const Edit edit = RemoveRecordEdit(library, position, "Delete material " + name);
    const std::vector<Relink> relinks = RelinksOf(doc_->Model(), doc_->Resources(), edit);
    if (!relinks.empty()) {
        size_t surfaces = 0;
        for (const Relink& r : relinks) surfaces += r.Surfaces.size();
        const std::string text = "The model uses " + name + " of " + LibraryFileName(library) + " on " +
                                 std::to_string(surfaces) + (surfaces == 1 ? " surface" : " surfaces") +
                                 ". Deleted:\n" + DescribeRelinks(relinks) + "\n\nDelete " + name + "?";
        if (!DialogSeam::Ask(getShell(), "Delete material", text)) return 1;
    }
    DoEdit(*doc_, *host_, edit);
    return 1;
}

namespace {

// A name for a texture made from `picture`: its base name without the extension, made a free
// 8.3 ".SPR" name of the working folder as the textures of new materials are (FreeTextureName), so
// that no texture in use is replaced.
std::string FreeSprName(const std::string& picture, const GameResources& res) {
    std::string stem = BaseName(picture);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    return FreeTextureName(stem, ".", res);
}

}  // namespace

long MaterialsPanel::onPickTexture(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (!RecordToActOn(library, position, "give a texture")) return 1;
    const Palette& palette = doc_->Resources().GamePalette;
    if (palette.NumColours == 0) {
        host_->TellUser("Texture", "No texture can be made without the game palette: HARDWAR.PAL is not in the "
                                   "working folder or the archives.");
        return 1;
    }
    FileDialogRequest request("Select Texture Picture", "Pictures(*.png,*.jpg,*.jpeg,*.bmp,*.tga)\nAll Files(*)",
                              true, textureFolder_);
    const FileDialogResult chosen = DialogSeam::FileDialog(getShell(), request);
    if (!chosen.Accepted) return 1;
    textureFolder_ = chosen.Folder;
    const std::string picture = BaseName(chosen.Path);

    // Made in the game palette as `spr from-image` makes it, written into the working folder,
    // where the loader looks first, and the record names it (one undo step; the file stays).
    Bytes spr;
    Diagnostics diag;
    if (!ImageFileToSpr(chosen.Path, palette, TextureOptions(), spr, diag)) {
        host_->TellUser("Texture", diag, {"No texture was made of " + picture + ":", "The material is unchanged.", ""});
        return 1;
    }
    const std::string name = FreeSprName(picture, doc_->Resources());
    Diagnostics written;
    if (!WriteFileAtomic(name, spr, written)) {
        host_->TellUser("Texture", written, {"", "The material is unchanged.", ""});
        return 1;
    }
    // The file goes with the record's edit: removed when it is undone or not stored at all.
    madeTextures_.Made(name, spr);
    editor_->SetTextureName(name);
    StoreRecord();
    madeTextures_.Tidy(*doc_);
    host_->ShowStatus("Texture " + name + " made of " + picture);
    host_->TellUser("Texture", diag, {"", "", "The texture " + name + " was made of " + picture + ":"});
    return 1;
}

long MaterialsPanel::onRecordShortcut(FXObject*, FXSelector sel, void*) {
    const int library = LibraryTabBook()->getCurrent();
    if (!PageInFront(this) || library < 0 || library > 2) return 1;
    const int which = int(FXSELID(sel)) - ID_SHORTCUT_NEW;
    FXButton* button = which < 2 ? recordButtons_[library][which] : which == 3 ? recordButtons_[library][2] : TextureButton();
    if (!button->isEnabled()) return 1;
    const FXSelector id = which < 2 ? ID_RECORD_NEW + which : which == 3 ? ID_RECORD_DELETE : ID_PICK_TEXTURE;
    return handle(button, FXSEL(SEL_COMMAND, id), nullptr);
}

bool MaterialsPanel::RecordToActOn(int& library, int& position, const char* action) {
    if (browser_->CurrentRecord(library, position)) return true;
    host_->ShowStatus(std::string("No material to ") + action);
    return false;
}

}  // namespace moldrake
