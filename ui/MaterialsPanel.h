// The "&Materials" page: browses and edits the document's three material libraries and saves them.
//
// The page is made of a LibraryBrowser (the filter and the three libraries' lists, ui/LibraryBrowser.h
// says which record is current) with each library's buttons below its list ("New", "Duplicate",
// "Delete", "Save"), and a RecordEditor beside it (the fields of the current record under a
// picture of its texture). The editor's fields are stored into the current record on Enter or
// when the focus leaves a field that was changed, on the release of a slider and after a colour
// pick: each store is one undo step. The record commands are in MaterialCommands.cpp. A library
// with unsaved edits shows " *" on its tab.
#pragma once

#include <fx.h>

#include <string>
#include <vector>

#include "edit/MadeTextures.h"
#include "ui/LibraryBrowser.h"
#include "ui/PanelHost.h"
#include "ui/RecordEditor.h"

namespace moldrake {

class MaterialsPanel : public FXHorizontalFrame, public DocumentListener {
    FXDECLARE(MaterialsPanel)

public:
    enum {
        ID_BROWSER = FXHorizontalFrame::ID_LAST,  // the LibraryBrowser: the record to show, Delete
        ID_EDITOR,                                // the RecordEditor: store the fields
        ID_LIBRARY_SAVE_DOWNTOWN,                 // the three "Save" buttons, in library order
        ID_LIBRARY_SAVE_MOTHS,
        ID_LIBRARY_SAVE_MOTHS2,
        ID_SAVE_CURRENT_LIBRARY,  // Ctrl+Shift+S: the "Save" of the library in front
        ID_RECORD_NEW,            // "New", "Duplicate" and "Delete" of the library in front
        ID_RECORD_DUPLICATE,
        ID_RECORD_DELETE,
        ID_PICK_TEXTURE,        // "Texture..." beside the SPR File field
        ID_SHORTCUT_NEW,        // Alt+W, Alt+C, Alt+R, Alt+D: "New", "Duplicate", "Texture...", "Delete" while
        ID_SHORTCUT_DUPLICATE,  // the page is in front
        ID_SHORTCUT_TEXTURE,
        ID_SHORTCUT_DELETE,
        ID_LAST
    };

    using Row = RecordEditor::Row;
    static constexpr int kRows = RecordEditor::kRows;
    static constexpr int kPictureSide = RecordEditor::kPictureSide;

    // Makes the tab item "&Materials" (disabled until the libraries are loaded) and the page.
    static MaterialsPanel* Add(FXTabBook* book, Document& doc, PanelHost& host);
    ~MaterialsPanel() override;

    FXTabItem* TabItem() const { return TabItemOf(this); }
    LibraryBrowser* Browser() const { return browser_; }
    RecordEditor* Editor() const { return editor_; }
    FXTabBook* LibraryTabBook() const { return browser_->TabBook(); }
    // The inner tab of a library: 0 DOWNTOWN.MAT, 1 MOTHS.MAT, 2 MOTHS2.MAT.
    FXTabItem* LibraryTab(int library) const { return browser_->LibraryTab(library); }
    FXList* LibraryList(int library) const { return browser_->List(library); }
    int RecordOfItem(int library, int item) const { return browser_->RecordOfItem(library, item); }
    int ItemOfRecord(int library, int position) const { return browser_->ItemOfRecord(library, position); }
    // The filter over the three lists (Escape in it clears it), and the line beside it that counts
    // the records listed while it is set ("5 of 11 materials").
    FXTextField* FilterField() const { return browser_->FilterField(); }
    FXLabel* FilterCount() const { return browser_->FilterCount(); }
    FXButton* LibrarySaveButton(int library) const { return saveButtons_[library]; }
    // The "New", "Duplicate" and "Delete" buttons under a library's list.
    FXButton* NewButton(int library) const { return recordButtons_[library][0]; }
    FXButton* DuplicateButton(int library) const { return recordButtons_[library][1]; }
    FXButton* DeleteButton(int library) const { return recordButtons_[library][2]; }
    FXTextField* Field(Row row) const { return editor_->Field(row); }
    FXSlider* Slider(Row row) const { return editor_->Slider(row); }
    FXLabel* Swatch(Row row) const { return editor_->Swatch(row); }
    FXButton* TextureButton() const { return editor_->TextureButton(); }
    // The picture of the shown record's texture, the image it shows (its pixels kept for reading
    // back; null when there is none), and the line beside it ("CHECKER.SPR: 64 x 64", "No texture").
    FXImageFrame* TexturePreview() const { return editor_->Picture(); }
    FXImage* TextureImage() const { return editor_->Picture()->Picture(); }
    FXLabel* TextureLabel() const { return editor_->TextureLabel(); }

    long onBrowser(FXObject*, FXSelector, void*);
    long onBrowserDelete(FXObject*, FXSelector, void*);
    long onStoreRecord(FXObject*, FXSelector, void*);
    long onSaveLibrary(FXObject*, FXSelector, void*);
    long onSaveCurrentLibrary(FXObject*, FXSelector, void*);
    long onNewRecord(FXObject*, FXSelector, void*);
    long onDuplicateRecord(FXObject*, FXSelector, void*);
    long onDeleteRecord(FXObject*, FXSelector, void*);
    long onPickTexture(FXObject*, FXSelector, void*);
    long onRecordShortcut(FXObject*, FXSelector, void*);

    void DocumentChanged(const DocumentChange& change) override;
    // The window goes and the library edits not saved with it: the textures "Texture..." made
    // that no saved library names are removed.
    void DropMadeTextures();

protected:
    MaterialsPanel() {}

private:
    MaterialsPanel(FXComposite* book, Document& doc, PanelHost& host);
    // The "New", "Duplicate", "Delete" and "Save" buttons below a library's list.
    void BuildLibraryButtons(int library);
    // CurrentRecord of the browser, or false with "No material to ACTION" in the status line.
    bool RecordToActOn(int& library, int& position, const char* action);
    void ShowRecord(int position, int library);
    // Stores the editor's fields into the current record (one undo step, named for the fields
    // that changed).
    void StoreRecord();
    // Renames the record, after saying which of the model's surfaces would take another record.
    void RenameRecord(int library, int position, const std::string& name);
    // One line per relink: "- 12 surfaces (0, 1, ...) of the model's entry HULL would take ...".
    std::string DescribeRelinks(const std::vector<Relink>& relinks) const;

    Document* doc_ = nullptr;
    PanelHost* host_ = nullptr;
    LibraryBrowser* browser_ = nullptr;
    RecordEditor* editor_ = nullptr;
    FXButton* saveButtons_[3] = {};
    FXButton* recordButtons_[3][3] = {};  // per library: New, Duplicate, Delete
    std::string textureFolder_;  // the start folder of "Texture..."'s file dialog
    MadeTextures madeTextures_;  // the textures "Texture..." wrote, removed again with their edits
};

}  // namespace moldrake
