// The "&Materials" page: browses and edits the document's three material libraries and saves them.
//
// The current library is the one whose tab is current in the inner tab book; its current record
// is the record of the current item of that tab's list. The lists show the records' names in
// record order: all of them, or while the filter field above them holds a text, the records whose
// name or SPR file holds it (and the record an edit last put in or changed, so that what is being
// edited stays in view until the filter changes). Each item's data is its record's position. A
// list takes type-ahead: letters typed in quick succession make the first record whose name
// starts with them current; the Delete key there is "Delete". The
// editor's fields are stored into the current record on Enter or when the focus leaves a field
// that was changed, on the release of a slider and after a colour pick: each store is one undo
// step. A library with unsaved edits shows " *" on its tab.
#pragma once

#include <fx.h>

#include <string>
#include <vector>

#include "edit/MadeTextures.h"
#include "ui/Panel.h"

namespace moldrake {

class MaterialsPanel : public FXHorizontalFrame, public DocumentListener {
    FXDECLARE(MaterialsPanel)

public:
    enum {
        ID_LIBRARY_LIST_DOWNTOWN = kWindowIds + 36,
        ID_LIBRARY_LIST_MOTHS,
        ID_LIBRARY_LIST_MOTHS2,
        ID_LIBRARY_TABBOOK,
        ID_LIBRARY_SAVE_DOWNTOWN,
        ID_LIBRARY_SAVE_MOTHS,
        ID_LIBRARY_SAVE_MOTHS2,
        ID_MATERIAL_FIELD = kWindowIds + 44,  // the eighteen record fields
        ID_PICK_COLOUR,
        ID_MATERIAL_SLIDER,                      // the four sliders
        ID_SAVE_CURRENT_LIBRARY = kWindowIdsEnd,  // Alt+V: the "Save" of the library in front
        ID_RECORD_NEW,        // "New", "Duplicate" and "Delete" of the library in front
        ID_RECORD_DUPLICATE,
        ID_RECORD_DELETE,
        ID_PICK_TEXTURE,      // "Texture..." beside the SPR File field
        ID_FILTER,            // the filter field above the libraries' lists
        ID_SHORTCUT_NEW,      // Alt+W, Alt+C, Alt+R, Alt+D: "New", "Duplicate", "Texture...", "Delete" while
        ID_SHORTCUT_DUPLICATE,  // the page is in front
        ID_SHORTCUT_TEXTURE,
        ID_SHORTCUT_DELETE,
        ID_LAST
    };

    // The editor's rows, top to bottom, by the record field each shows.
    enum class Row {
        Name, SPRFile, Colour, Unknown, Unknown1, Unknown2, Padding1, AmbientLight, Padding2, Transparency,
        Padding3, AmbientColour, Padding4, Shinniness, Padding5, Unknown3, Padding6, HasTransparency
    };
    static constexpr int kRows = 18;
    // The side of the texture picture above the editor's rows, in pixels.
    static constexpr int kPictureSide = 64;

    // The texture picture: a kPictureSide square, the image scaled to fit (the whole of it, its
    // sides in proportion, centred) and drawn over a checkerboard by its alpha, coloured with
    // TexturePalette(image, game); the checkerboard alone for an image without pixels.
    static std::vector<FXColor> TexturePicture(const SprImage& image, const Palette& game);

    // Makes the tab item "&Materials" (disabled until the libraries are loaded) and the page.
    static MaterialsPanel* Add(FXTabBook* book, Document& doc, PanelHost& host);
    ~MaterialsPanel() override;

    FXTabItem* TabItem() const { return TabItemOf(this); }
    FXTabBook* LibraryTabBook() const { return libraryBook_; }
    // The inner tab of a library: 0 DOWNTOWN.MAT, 1 MOTHS.MAT, 2 MOTHS2.MAT.
    FXTabItem* LibraryTab(int library) const;
    FXList* LibraryList(int library) const { return lists_[library]; }
    // The position in its library of the record an item of a library list shows; -1 when there is
    // no such item. The item that shows a record; -1 when the filter hides it.
    int RecordOfItem(int library, int item) const;
    int ItemOfRecord(int library, int position) const;
    // The filter over the three lists (Escape in it clears it), and the line beside it that counts
    // the records listed while it is set ("5 of 11 materials").
    FXTextField* FilterField() const { return filter_; }
    FXLabel* FilterCount() const { return filterCount_; }
    FXButton* LibrarySaveButton(int library) const { return saveButtons_[library]; }
    // The "New", "Duplicate" and "Delete" buttons under a library's list.
    FXButton* NewButton(int library) const { return recordButtons_[library][0]; }
    FXButton* DuplicateButton(int library) const { return recordButtons_[library][1]; }
    FXButton* DeleteButton(int library) const { return recordButtons_[library][2]; }
    FXTextField* Field(Row row) const { return fields_[int(row)]; }
    // The slider of a row (AmbientLight, Transparency, AmbientColour, Shinniness); null for the others.
    FXSlider* Slider(Row row) const;
    // The swatch of a palette index's colour beside its field (Colour, Unknown: the ambient colour
    // index); null for the other rows. A colour the palette does not have shows the window's
    // background. Its tip names the colour.
    FXLabel* Swatch(Row row) const;
    // "Texture..." beside the SPR File field.
    FXButton* TextureButton() const { return textureButton_; }
    // The picture of the shown record's texture, the image it shows (its pixels kept for reading
    // back), and the line beside it ("CHECKER.SPR: 64 x 64", "No texture", ...).
    FXImageFrame* TexturePreview() const { return preview_; }
    FXImage* TextureImage() const { return previewImage_; }
    FXLabel* TextureLabel() const { return previewLabel_; }

    long onLibraryList(FXObject*, FXSelector, void*);
    long onLibraryTab(FXObject*, FXSelector, void*);
    long onSliderMoved(FXObject*, FXSelector, void*);
    long onSliderReleased(FXObject*, FXSelector, void*);
    long onStoreRecord(FXObject*, FXSelector, void*);
    long onPickColour(FXObject*, FXSelector, void*);
    long onSaveLibrary(FXObject*, FXSelector, void*);
    long onSaveCurrentLibrary(FXObject*, FXSelector, void*);
    long onNewRecord(FXObject*, FXSelector, void*);
    long onDuplicateRecord(FXObject*, FXSelector, void*);
    long onDeleteRecord(FXObject*, FXSelector, void*);
    long onPickTexture(FXObject*, FXSelector, void*);
    long onFilter(FXObject*, FXSelector, void*);
    long onFilterKey(FXObject*, FXSelector, void*);
    long onRecordShortcut(FXObject*, FXSelector, void*);
    long onListKey(FXObject*, FXSelector, void*);

    void DocumentChanged(const DocumentChange& change) override;
    // The window goes and the library edits not saved with it: the textures "Texture..." made
    // that no saved library names are removed.
    void DropMadeTextures();

protected:
    MaterialsPanel() {}

private:
    MaterialsPanel(FXComposite* book, Document& doc, PanelHost& host);
    void FillLibraryLists();
    // The list of one library filled again with the records the filter lets through; the item of
    // record `current` becomes current, or when it is not listed the first listed record after it
    // (the last one when none follows).
    void FillLibraryList(int library, int current);
    // The lists filled again after the filter changed, each keeping its current record if it
    // matches; the editor shows the current record of the library in front (the first library
    // with matches when the one in front has none), or nothing when no record matches there.
    void ApplyFilter();
    // The library in front and its current record; false when there is none.
    bool CurrentRecord(int& library, int& position) const;
    // CurrentRecord, or false with "No material to ACTION" in the status line.
    bool RecordToActOn(int& library, int& position, const char* action);
    void ShowRecord(int position, int library);
    // Empty fields and sliders at 0: the library in front has no record left.
    void ClearEditor();
    // Writes the value of the slider `sender` into its field (the other fields keep their text).
    void SliderToField(FXObject* sender);
    // Stores the editor's fields into the current record (one undo step, named for the fields
    // that changed).
    void StoreRecord();
    // The swatches and the texture picture of a record.
    void ShowColours(const MatMaterial& record);
    void ShowTexture(const MatMaterial& record);
    // Renames the record, after saying which of the model's surfaces would take another record.
    void RenameRecord(int library, int position, const std::string& name);
    // One line per relink: "- 12 surfaces (0, 1, ...) of the model's entry HULL would take ...".
    std::string DescribeRelinks(const std::vector<Relink>& relinks) const;
    // " *" on the tab of each library with unsaved edits; the filter's count of records listed.
    void MarkLibraryTabs();

    Document* doc_ = nullptr;
    PanelHost* host_ = nullptr;
    FXTabBook* libraryBook_ = nullptr;
    FXList* lists_[3] = {};
    FXTextField* filter_ = nullptr;
    FXLabel* filterCount_ = nullptr;
    int pinned_[3] = {-1, -1, -1};  // per library: the record an edit made current, listed whatever the filter
    std::string typed_;             // type-ahead: the letters typed so far, and when the last one was
    FXuint typedTime_ = 0;
    FXButton* saveButtons_[3] = {};
    FXButton* recordButtons_[3][3] = {};  // per library: New, Duplicate, Delete
    FXTextField* fields_[kRows] = {};
    FXSlider* sliders_[4] = {};  // AmbientLight, Transparency, AmbientColour, Shinniness
    FXLabel* swatches_[2] = {};  // Colour, Unknown
    FXButton* textureButton_ = nullptr;
    FXImageFrame* preview_ = nullptr;
    FXImage* previewImage_ = nullptr;  // owned
    FXLabel* previewLabel_ = nullptr;
    std::string textureFolder_;  // the start folder of "Texture..."'s file dialog
    MadeTextures madeTextures_;  // the textures "Texture..." wrote, removed again with their edits
};

}  // namespace moldrake
