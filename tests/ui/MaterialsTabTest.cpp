// The "&Materials" tab driven as a person drives it: archives with three libraries and a palette
// are written into the test's working directory and named in settings.txt, so the window loads
// them at start; then records are clicked, fields typed, sliders moved, tabs switched and the
// save buttons pressed.
#include <fxkeys.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "common/FileUtil.h"
#include "ui/GuiHarness.h"
#include "ui/ColourSelectorDialog.h"
#include "resources/Builders.h"

namespace moldrake::testing {

namespace {

using Row = MaterialsPanel::Row;

// Forwards to MakeMatMaterial with an empty SPR name by default, so a record without a texture
// reads back with an empty SPRFile field.
MatMaterial Material(const std::string& name, uint8_t colour, const std::string& spr = "") {
    return MakeMatMaterial(name, colour, spr);
}

// The values are picked for the tests that follow. BLACK's Unknown1 of 1000 needs more than a
// byte. GREY's Transparency 20 and Unknown 3 are what the editor must bring back after unstored
// edits. GLASS's Shinniness 100 lies above the sliders' 0 to 64 range.
std::vector<MatMaterial> DowntownRecords() {
    MatMaterial black = Material("BLACK", 0);
    black.Unknown1 = 1000;
    black.AmbientLight = 30;
    MatMaterial grey = Material("GREY", 12);
    grey.Transparency = 20;
    grey.Unknown = 3;
    MatMaterial glass = Material("GLASS", 40, "GLASS.SPR");
    glass.Shinniness = 100;  // above the slider's range
    glass.AmbientLight = 5;
    glass.HasTransparency = 1;
    return {black, grey, glass};
}
// MOTHS has two records, so the second can be clicked. MOTHS2 has one.
std::vector<MatMaterial> MothsRecords() { return {Material("HULL", 7, "HULL.SPR"), Material("WING", 8)}; }
std::vector<MatMaterial> Moths2Records() { return {Material("ENGINE", 9, "ENGINE.SPR")}; }

// Each of the 256 entries gets i / 4 in all three channels: 768 bytes with values 0 to 63, so
// entry 200 is 50, 50, 50.
std::vector<uint8_t> GreyPalette() {
    std::vector<uint8_t> colours;
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) colours.push_back(uint8_t(i / 4));
    }
    return colours;
}

std::string FieldText(FXTextField* field) { return field->getText().text(); }

// The output of `moldrake-cli mat dump FILE`, parsed; null when the command failed.
nlohmann::json CliMatDump(const std::string& file) {
    // stderr is dropped, so only the JSON on stdout is read. A failed command is detected by its
    // exit status.
    std::string command = std::string(MOLDRAKE_CLI) + " mat dump '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return nullptr;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // A nonzero exit status gives null. parse with allow_exceptions false returns a discarded
    // value on malformed output, and is_object() rejects that too.
    if (pclose(pipe) != 0) return nullptr;
    return nlohmann::json::parse(out, nullptr, false);
}

}  // namespace

class MaterialsTabTest : public GuiTest {
protected:
    // Writes both archives (the libraries in HardWar.RES, a texture in HardUp.RES) and
    // settings.txt naming them, then opens the window: it loads the libraries at start.
    void StartWith(const std::vector<MatMaterial>& downtown, const std::vector<MatMaterial>& moths,
                   const std::vector<MatMaterial>& moths2) {
        // BuildMatCompact is also what the save test compares the written files against, so an
        // untouched library must save to the same bytes.
        WriteFile("HardWar.RES", BuildResArchive({{"DOWNTOWN.MAT", BuildMatCompact(downtown)},
                                                  {"MOTHS.MAT", BuildMatCompact(moths)},
                                                  {"MOTHS2.MAT", BuildMatCompact(moths2)},
                                                  {"HARDWAR.PAL", BuildPalette(GreyPalette())}}));
        // HULL.SPR in the second archive gives MOTHS' HULL record a texture it can find.
        WriteFile("HardUp.RES", BuildResArchive({{"HULL.SPR", BuildSpr(2, 2, Bytes{1, 2, 3, 4})}}));
        // settings.txt lists the two archives by full path, one per line, in this order.
        WriteText("settings.txt", Path("HardWar.RES") + "\n" + Path("HardUp.RES") + "\n");
        OpenWindow();
        ASSERT_TRUE(Mats()->TabItem()->isEnabled());
    }
    void Start() { StartWith(DowntownRecords(), MothsRecords(), Moths2Records()); }

    // at() throws out_of_range for a position past the library's end rather than reading outside
    // it.
    const MatMaterial& Record(int library, int position) { return Doc().Library(library).Records.at(size_t(position)); }

    // A click on an item of a library list.
    void ClickRecord(int library, int position) {
        // setCurrentItem alone sends no message. The SEL_COMMAND that follows is what makes the
        // panel show the record.
        FXList* list = Mats()->LibraryList(library);
        list->setCurrentItem(position);
        // The list IDs are consecutive from ID_LIBRARY_LIST_DOWNTOWN, so library i uses DOWNTOWN +
        // i. The first test checks the same offset on each list's selector.
        SendTo(Mats(), list, SEL_COMMAND, MaterialsPanel::ID_LIBRARY_LIST_DOWNTOWN + library, (void*)(FXival)position);
    }
    void SwitchTab(int library) {
        // As with the lists, the tab book is moved first and then notified, passing the new index
        // as the message data.
        Mats()->LibraryTabBook()->setCurrent(library);
        SendTo(Mats(), Mats()->LibraryTabBook(), SEL_COMMAND, MaterialsPanel::ID_LIBRARY_TABBOOK, (void*)(FXival)library);
    }
    // A slider dragged: its field follows; the record is not stored until the release.
    void MoveSlider(Row row, int value) {
        FXSlider* s = Mats()->Slider(row);
        // setValue clamps to the slider's range, so the message carries the clamped value read
        // back, not the requested one.
        s->setValue(value);
        SendTo(Mats(), s, SEL_CHANGED, MaterialsPanel::ID_MATERIAL_SLIDER, (void*)(FXival)s->getValue());
    }
    void Field(Row row, const std::string& text, bool enter = false) { Type(Mats()->Field(row), text, enter); }
    std::string Field(Row row) { return FieldText(Mats()->Field(row)); }
    void PressSave(int library) { Press(Mats()->LibrarySaveButton(library)); }
};

TEST_F(MaterialsTabTest, TabIsBuiltDisabledWithEmptyListsUntilLibrariesLoad) {
    // No settings.txt is written, so nothing is loaded and the tab must stay disabled.
    OpenWindow();  // no settings.txt: no archives, no libraries
    EXPECT_FALSE(Mats()->TabItem()->isEnabled());
    const char* tabs[3] = {"DOWNTOWN.MAT", "MOTHS.MAT", "MOTHS2.MAT"};
    const char* saves[3] = {"Save", "Save", "Save (may not work correctly)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Mats()->LibraryList(i)->getNumItems(), 0);
        EXPECT_EQ(Mats()->LibraryList(i)->getSelector(), FXSelector(MaterialsPanel::ID_LIBRARY_LIST_DOWNTOWN + i));
        EXPECT_STREQ(Mats()->LibrarySaveButton(i)->getText().text(), saves[i]);
        EXPECT_EQ(Mats()->LibrarySaveButton(i)->getSelector(),
                  FXSelector(MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN + i));
        // An FXTabBook's children alternate between tab item and page, so tab i is child 2 * i.
        auto* tab = dynamic_cast<FXTabItem*>(Mats()->LibraryTabBook()->childAtIndex(i * 2));
        ASSERT_NE(tab, nullptr);
        EXPECT_STREQ(tab->getText().text(), tabs[i]);
    }
    // Eighteen labels, one per row up to kRows. "Padding?: " and "Unknown: " repeat, so each is
    // checked by position.
    const char* labels[18] = {"Name: ",       "SPR File: ",     "Colour: ",       "Unknown: ",     "Unknown1: ",
                              "Unknown2: ",   "Padding?: ",     "AmbientLight: ", "Padding?: ",    "Transparency: ",
                              "Padding?: ",   "AmbientColour: ", "Padding?: ",    "Shinniness: ",  "Padding?: ",
                              "Unknown: ",    "Padding?: ",     "HasTransparency: "};
    for (int row = 0; row < MaterialsPanel::kRows; ++row) {
        FXTextField* field = Mats()->Field(Row(row));
        ASSERT_NE(field, nullptr) << row;
        // Each field sits in its own row container whose first child is the label.
        auto* label = dynamic_cast<FXLabel*>(field->getParent()->getFirst());
        ASSERT_NE(label, nullptr) << row;
        EXPECT_STREQ(label->getText().text(), labels[row]);
        EXPECT_EQ(field->getSelector(), FXSelector(MaterialsPanel::ID_MATERIAL_FIELD));
        EXPECT_EQ(field->getTarget(), Mats());
    }
    // Rows are walked by casting the index to Row, so exactly AmbientLight, Transparency,
    // AmbientColour and Shinniness must have sliders.
    for (Row row = Row::Name; int(row) < MaterialsPanel::kRows; row = Row(int(row) + 1)) {
        const bool hasSlider =
            row == Row::AmbientLight || row == Row::Transparency || row == Row::AmbientColour || row == Row::Shinniness;
        FXSlider* slider = Mats()->Slider(row);
        ASSERT_EQ(slider != nullptr, hasSlider) << int(row);
        if (!slider) continue;
        // The bounds start at -1 so that a getRange that wrote nothing cannot pass as 0 to 64.
        int lo = -1, hi = -1;
        slider->getRange(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 64);
        EXPECT_EQ(slider->getWidth(), 100);
        // Each slider shares its field's row container.
        EXPECT_EQ(slider->getParent(), Mats()->Field(row)->getParent());
    }
    // "..." follows the Colour field.
    auto* pick = dynamic_cast<FXButton*>(Mats()->Field(Row::Colour)->getNext());
    ASSERT_NE(pick, nullptr);
    EXPECT_STREQ(pick->getText().text(), "...");
    EXPECT_EQ(pick->getSelector(), FXSelector(MaterialsPanel::ID_PICK_COLOUR));
}

TEST_F(MaterialsTabTest, LoadingFillsTheListsAndShowsTheFirstDowntownRecord) {
    Start();
    const std::vector<std::vector<MatMaterial>> libraries = {DowntownRecords(), MothsRecords(), Moths2Records()};
    for (int i = 0; i < 3; ++i) {
        FXList* list = Mats()->LibraryList(i);
        ASSERT_EQ(list->getNumItems(), int(libraries[i].size()));
        for (int r = 0; r < list->getNumItems(); ++r) {
            EXPECT_EQ(std::string(list->getItemText(r).text()), libraries[i][r].NameText());
        }
        EXPECT_EQ(list->getCurrentItem(), 0);
        EXPECT_TRUE(list->isItemSelected(0));
    }
    EXPECT_EQ(Field(Row::Name), "BLACK          ");  // names are held padded to 15 characters
    EXPECT_EQ(Field(Row::SPRFile), "");
    EXPECT_EQ(Field(Row::Colour), "0");
    EXPECT_EQ(Field(Row::Unknown1), "1000");
    EXPECT_EQ(Field(Row::AmbientLight), "30");
    EXPECT_EQ(Mats()->Slider(Row::AmbientLight)->getValue(), 30);

    // On its page, all eighteen rows fit the 800 x 600 window, the first one too.
    Window->TabBook()->setCurrent(2, true);
    Refresh();
    FXWindow* editor = Mats()->Field(Row::Name)->getParent()->getParent();
    for (int row = 0; row < MaterialsPanel::kRows; ++row) {
        FXWindow* line = Mats()->Field(Row(row))->getParent();
        EXPECT_GE(line->getY(), 0) << row;
        // Each row must end within the editor's height. Together with the default-height check, no
        // row may be clipped or squeezed.
        EXPECT_LE(line->getY() + line->getHeight(), editor->getHeight()) << row;
        EXPECT_GE(line->getHeight(), Mats()->Field(Row(row))->getDefaultHeight()) << row;
    }
}

TEST_F(MaterialsTabTest, ClickingRecordsAndSwitchingTabsShowsTheCurrentRecord) {
    Start();
    ClickRecord(0, 2);
    // Record 2 of DOWNTOWN is GLASS, with colour 40 and HasTransparency 1.
    EXPECT_EQ(Field(Row::Name), "GLASS          ");
    EXPECT_EQ(Field(Row::SPRFile), "GLASS.SPR");
    EXPECT_EQ(Field(Row::Colour), "40");
    EXPECT_EQ(Field(Row::HasTransparency), "1");
    EXPECT_TRUE(Mats()->LibraryList(0)->isItemSelected(2));
    EXPECT_FALSE(Mats()->LibraryList(0)->isItemSelected(0));

    SwitchTab(1);
    EXPECT_EQ(Field(Row::Name), "HULL           ");
    EXPECT_EQ(Field(Row::SPRFile), "HULL.SPR");
    ClickRecord(1, 1);
    EXPECT_EQ(Field(Row::Name), "WING           ");
    SwitchTab(2);
    EXPECT_EQ(Field(Row::Name), "ENGINE         ");
    SwitchTab(0);
    // Returning to tab 0 shows that tab's list's current item, GLASS, not its first record.
    EXPECT_EQ(Field(Row::Name), "GLASS          ");  // the tab's list kept its current item

    // A store now writes to the record shown.
    Field(Row::Unknown2, "77", true);
    // The Enter stores into library 0, record 2, the one shown. The WING record last clicked on
    // tab 1 stays 0.
    EXPECT_EQ(Record(0, 2).Unknown2, 77);
    EXPECT_EQ(Record(1, 1).Unknown2, 0);
}

TEST_F(MaterialsTabTest, SwitchingToAnEmptyLibraryLeavesTheEditorAsItWas) {
    // MOTHS2 is empty, so tab 2 has no current record.
    StartWith(DowntownRecords(), MothsRecords(), {});
    EXPECT_EQ(Mats()->LibraryList(2)->getNumItems(), 0);
    SwitchTab(2);
    EXPECT_EQ(Field(Row::Name), "BLACK          ");
    // With no current record, the Enter stores nothing, and BLACK in library 0 keeps colour 0.
    Field(Row::Colour, "5", true);  // no current record: nothing is stored anywhere
    EXPECT_EQ(Record(0, 0).Colour, 0);
}

TEST_F(MaterialsTabTest, NumbersAreReadAsTypedAndCutToTheFieldsWidth) {
    Start();
    struct Case {
        MaterialsPanel::Row Row;
        const char* Text;
        unsigned Stored;
    };
    // Values are cut to the field's width. For example, 300 in the one-byte Colour gives 300 - 256
    // = 44, and 65537 in Unknown1 gives 65537 - 65536 = 1. " -1" wraps to 65535. Leading digits
    // are read and the rest ignored: "7xyz" gives 7, "abc" gives 0. "+258" in the byte Padding1
    // gives 2.
    const Case cases[] = {
        {Row::Colour, "300", 44},          {Row::Unknown1, "65537", 1},     {Row::Unknown2, " -1", 65535},
        {Row::Unknown, "abc", 0},          {Row::HasTransparency, "7xyz", 7}, {Row::Padding1, "+258", 2},
        {Row::Shinniness, "64", 64},       {Row::Unknown3, "255", 255},
    };
    for (const Case& c : cases) {
        Field(c.Row, c.Text, true);
        const MatMaterial& r = Record(0, 0);
        // Picks the record member that matches each case's row, with Unknown3 as the fallback for
        // the last case.
        unsigned stored = c.Row == Row::Colour ? r.Colour : c.Row == Row::Unknown1 ? r.Unknown1 : c.Row == Row::Unknown2 ? r.Unknown2
                        : c.Row == Row::Unknown ? r.Unknown : c.Row == Row::HasTransparency ? r.HasTransparency
                        : c.Row == Row::Padding1 ? r.Padding1 : c.Row == Row::Shinniness ? r.Shinniness : r.Unknown3;
        EXPECT_EQ(stored, c.Stored) << "\"" << c.Text << "\"";
        // The field keeps the raw text, not the stored value, so "300" stays "300".
        EXPECT_EQ(Field(c.Row), c.Text);  // the field keeps what was typed
    }
    Field(Row::SPRFile, "ROCKFACE12.SPRX", true);  // 12 characters at most
    // Only the first 12 characters are kept, and byte 12 holds the terminator.
    EXPECT_STREQ(Record(0, 0).SPRFile, "ROCKFACE12.S");
    EXPECT_EQ(Record(0, 0).SPRFile[12], '\0');
}

TEST_F(MaterialsTabTest, ShinninessAboveTheSliderRangeTurnsTo64OnceASliderMoves) {
    Start();
    ClickRecord(0, 2);
    EXPECT_EQ(Field(Row::Shinniness), "100");
    // The slider clamps 100 to 64 while the field still shows 100.
    EXPECT_EQ(Mats()->Slider(Row::Shinniness)->getValue(), 64);

    MoveSlider(Row::AmbientLight, 10);
    EXPECT_EQ(Field(Row::AmbientLight), "10");
    // Moving any slider rewrites each slider's field from its slider, so Shinniness drops to the
    // clamped 64 even though it was not touched.
    EXPECT_EQ(Field(Row::Shinniness), "64");
    EXPECT_EQ(Record(0, 2).Shinniness, 100);  // the record changes only with the next store
    EXPECT_EQ(Record(0, 2).AmbientLight, 5);

    // Pressing Enter on an unchanged name stores the whole record from the fields, so both the 64
    // and the slider's 10 go in.
    Field(Row::Name, FieldText(Mats()->Field(Row::Name)), true);  // Enter in the unchanged name
    EXPECT_EQ(Record(0, 2).Shinniness, 64);
    EXPECT_EQ(Record(0, 2).AmbientLight, 10);
}

TEST_F(MaterialsTabTest, SliderChangesAreLostWhenAnotherRecordIsShown) {
    Start();
    ClickRecord(0, 1);
    MoveSlider(Row::Transparency, 50);
    EXPECT_EQ(Field(Row::Transparency), "50");
    // Showing another record and coming back reloads the fields from the record, dropping the
    // unstored 50.
    ClickRecord(0, 0);
    ClickRecord(0, 1);
    EXPECT_EQ(Field(Row::Transparency), "20");
    EXPECT_EQ(Mats()->Slider(Row::Transparency)->getValue(), 20);
    EXPECT_EQ(Record(0, 1).Transparency, 20);
}

TEST_F(MaterialsTabTest, RenameStoresTheNameAndDiscardsTheOtherEdits) {
    Start();
    ClickRecord(0, 1);
    MoveSlider(Row::Transparency, 50);
    Field(Row::Unknown, "9");  // typed, no Enter
    // A changed name is stored alone. The slider move and the typed 9 are replaced by the record's
    // values, 20 and 3.
    Field(Row::Name, "STEEL", true);

    // Padded to 15 as the library's other names are (with spaces), so models naming it find it.
    EXPECT_EQ(std::string(Record(0, 1).Name, 16), std::string("STEEL          \0", 16));
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(1).text(), "STEEL          ");
    // The renamed record is current and highlighted, the one the editor shows.
    EXPECT_EQ(Mats()->LibraryList(0)->getCurrentItem(), 1);
    EXPECT_TRUE(Mats()->LibraryList(0)->isItemSelected(1));
    EXPECT_FALSE(Mats()->LibraryList(0)->isItemSelected(0));
    EXPECT_TRUE(Doc().IsModified(0));
    EXPECT_EQ(Field(Row::Name), "STEEL          ");
    EXPECT_EQ(Field(Row::Transparency), "20");
    EXPECT_EQ(Field(Row::Unknown), "3");
    EXPECT_EQ(Record(0, 1).Transparency, 20);
    EXPECT_EQ(Record(0, 1).Unknown, 3);

    // The next store writes to the renamed record, still the current one.
    Field(Row::Colour, "13", true);
    EXPECT_EQ(Record(0, 1).Colour, 13);
    // BLACK at position 0 is untouched, so the rename did not move the current record.
    EXPECT_EQ(Record(0, 0).Colour, 0);
}

TEST_F(MaterialsTabTest, LongNamesKeepFifteenCharactersAndCaseOnlyChangesStoreNoName) {
    Start();
    ClickRecord(0, 1);
    // Sixteen letters are cut to fifteen. Here no padding is needed.
    Field(Row::Name, "ABCDEFGHIJKLMNOP", true);
    EXPECT_EQ(std::string(Record(0, 1).Name, 16), std::string("ABCDEFGHIJKLMNO\0", 16));
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(1).text(), "ABCDEFGHIJKLMNO");

    ClickRecord(0, 0);
    Field(Row::Colour, "77");                          // typed, no Enter
    // A name that matches the stored one ignoring case counts as unchanged. The name is kept in
    // its old case, and the other fields are stored as for any other Enter.
    Field(Row::Name, "black          ", true);        // only the letter case differs
    EXPECT_STREQ(Record(0, 0).Name, "BLACK          ");
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(0).text(), "BLACK          ");
    EXPECT_EQ(Record(0, 0).Colour, 77);  // the other fields were stored
}

TEST_F(MaterialsTabTest, PickColourStoresTheChosenColourWithTheWholeRecord) {
    Start();
    ClickRecord(0, 1);  // GREY, colour 12
    Field(Row::Unknown, "6");  // typed, no Enter: stored together with the colour
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto* dialog = dynamic_cast<ColourSelectorDialog*>(&box);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return 0;
        EXPECT_STREQ(dialog->getTitle().text(), "Select Colour");
        // The dialog opens on the record's colour, 12.
        EXPECT_EQ(dialog->Selected, 12);
        // Colour 12 is highlighted: the white border around its cell at (218, 2).
        EXPECT_EQ(dialog->Image->getPixel(217, 1), FXRGB(255, 255, 255));
        EXPECT_EQ(dialog->Image->getPixel(1, 1), FXRGB(0, 0, 0));
        FXEvent event;
        event.type = SEL_LEFTBUTTONPRESS;
        // The clicks here place cells 18 pixels apart from an offset of 2: x 146 = 8 * 18 + 2 is
        // column 8, and y 218 = 12 * 18 + 2 is row 12. So 12 * 16 + 8 gives colour 200.
        event.win_x = 146;  // column 8
        event.win_y = 218;  // row 12
        dialog->handle(dialog->ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
        EXPECT_EQ(dialog->Selected, 200);
        dialog->handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    // Picking stores the whole record. The Unknown of 6, typed without Enter, goes in with the
    // colour 200.
    CommandTo(Mats(), MaterialsPanel::ID_PICK_COLOUR);
    EXPECT_EQ(ModalRuns, 1);
    EXPECT_EQ(Field(Row::Colour), "200");
    EXPECT_EQ(Record(0, 1).Colour, 200);
    EXPECT_EQ(Record(0, 1).Unknown, 6);
}

TEST_F(MaterialsTabTest, CancelledColourSelectorChangesNothing) {
    Start();
    ClickRecord(0, 1);
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        FXEvent event;
        // x 20 = 18 + 2 is column 1 and y 2 is row 0, so colour 1 is selected and then cancelled.
        event.win_x = 20;
        event.win_y = 2;
        dialog.handle(dialog.ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
        EXPECT_EQ(dialog.Selected, 1);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 0;
    });
    CommandTo(Mats(), MaterialsPanel::ID_PICK_COLOUR);
    EXPECT_EQ(Field(Row::Colour), "12");
    EXPECT_EQ(Record(0, 1).Colour, 12);
}

TEST_F(MaterialsTabTest, ColourOutsideThePaletteComesBackAsTypedAndIsStoredCut) {
    Start();
    // The typed 300, not the record's 0, is what the dialog opens with.
    Field(Row::Colour, "300");
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        EXPECT_EQ(dialog.Selected, 300);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    CommandTo(Mats(), MaterialsPanel::ID_PICK_COLOUR);
    EXPECT_EQ(Field(Row::Colour), "300");
    EXPECT_EQ(Record(0, 0).Colour, 44);
}

TEST_F(MaterialsTabTest, SaveButtonsWriteTheirLibraryIntoTheWorkingDirectory) {
    Start();
    SwitchTab(2);
    Field(Row::Colour, "99", true);
    PressSave(2);  // "Save (may not work correctly)"
    EXPECT_TRUE(Messages.empty());
    Bytes bytes;
    // Only MOTHS2.MAT is written into the working directory. The other two files must not exist
    // yet.
    ASSERT_TRUE(ReadWholeFile(Path("MOTHS2.MAT"), bytes));
    EXPECT_EQ(bytes, Resources().Moths2Library.SaveToBytes());
    MatLibrary saved;
    ASSERT_TRUE(saved.Parse(bytes, test::Checked()));
    ASSERT_EQ(saved.NumRecords, 1);
    // The saved library reads back as format version 2 with the edited colour and the SPR name
    // intact.
    EXPECT_EQ(saved.FormatVersion, 2);
    EXPECT_EQ(saved.Records[0].Colour, 99);
    EXPECT_EQ(saved.Records[0].SprText(), "ENGINE.SPR");
    EXPECT_FALSE(std::filesystem::exists(Path("DOWNTOWN.MAT")));
    EXPECT_FALSE(std::filesystem::exists(Path("MOTHS.MAT")));

    PressSave(0);
    PressSave(1);
    ASSERT_TRUE(ReadWholeFile(Path("DOWNTOWN.MAT"), bytes));
    // Untouched libraries save to exactly the bytes they were built from.
    EXPECT_EQ(bytes, BuildMatCompact(DowntownRecords()));
    ASSERT_TRUE(ReadWholeFile(Path("MOTHS.MAT"), bytes));
    EXPECT_EQ(bytes, BuildMatCompact(MothsRecords()));
}

// Alt+V presses the "Save" of the library in front, while the page is in front.
TEST_F(MaterialsTabTest, AltVSavesTheLibraryInFront) {
    Start();
    FXEvent key;
    key.code = KEY_v;
    key.state = ALTMASK;
    SwitchTab(1);
    // Alt+V goes through the window's accelerator table as a real key press would.
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    // Tab 1 is current within Materials, but the window's front page is still the 3d view, so
    // nothing is saved.
    EXPECT_FALSE(std::filesystem::exists(Path("MOTHS.MAT"))) << "the 3d view is in front";
    Window->TabBook()->setCurrent(2);
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_TRUE(std::filesystem::exists(Path("MOTHS.MAT")));
    EXPECT_FALSE(std::filesystem::exists(Path("DOWNTOWN.MAT")));
}

TEST_F(MaterialsTabTest, FailedSaveTellsTheUserAndLeavesEverythingIntact) {
    Start();
    Field(Row::Colour, "21", true);
    // A directory in the place of the file: the finished file cannot be renamed over it.
    ASSERT_TRUE(std::filesystem::create_directory(Path("DOWNTOWN.MAT")));
    WriteText("DOWNTOWN.MAT/keep.txt", "kept");
    // Counts the entries in the working directory, so a leftover temporary file from the failed
    // save would show up.
    const auto before = std::distance(std::filesystem::directory_iterator(WorkDir), {});

    PressSave(0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("DOWNTOWN.MAT"), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("could not be written"), std::string::npos) << Messages[0];
    EXPECT_TRUE(std::filesystem::is_directory(Path("DOWNTOWN.MAT")));
    EXPECT_EQ(ReadText("DOWNTOWN.MAT/keep.txt"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WorkDir), {}), before);  // nothing left beside it
    // The stored edit survives the failure, in both the record and the field.
    EXPECT_EQ(Record(0, 0).Colour, 21);  // the edit is still there to save elsewhere or again
    EXPECT_EQ(Field(Row::Colour), "21");
}

TEST_F(MaterialsTabTest, ReloadingShowsTheCurrentRecordOfTheCurrentTab) {
    Start();
    SwitchTab(1);
    ClickRecord(1, 1);
    // A loose MOTHS.MAT in the working directory takes precedence over the archive at the reload.
    WriteFile("MOTHS.MAT", BuildMatCompact({Material("ROTOR", 50), Material("TAIL", 51)}));
    ChooseFile(Path("HardUp.RES"));
    // Setting HardUp.RES again reloads the libraries. The tab stays on 1, but the list restarts at
    // item 0 because WING's position no longer holds the old record.
    Command(GLTestWindow::ID_SET_HARDUP_RES, Button(GLTestWindow::ID_SET_HARDUP_RES));

    EXPECT_EQ(Mats()->LibraryTabBook()->getCurrent(), 1);
    EXPECT_STREQ(Mats()->LibraryList(1)->getItemText(0).text(), "ROTOR          ");
    EXPECT_EQ(Mats()->LibraryList(1)->getCurrentItem(), 0);
    EXPECT_EQ(Field(Row::Name), "ROTOR          ");
    EXPECT_EQ(Field(Row::Colour), "50");

    Field(Row::Unknown3, "4", true);
    EXPECT_EQ(Record(1, 0).Unknown3, 4);
    // The store lands in the reloaded MOTHS record, not in DOWNTOWN.
    EXPECT_EQ(Record(0, 0).Unknown3, 0);
}

TEST_F(MaterialsTabTest, SavedLibraryIsTheOneLoadedAtTheNextStart) {
    Start();
    ClickRecord(0, 1);
    // The rename stores only the name. The colour typed next and the slider move are stored by the
    // Enter in Padding4.
    Field(Row::Name, "IRON", true);
    Field(Row::Colour, "99");
    MoveSlider(Row::Transparency, 33);
    Field(Row::Padding4, "8", true);
    PressSave(0);
    ASSERT_TRUE(Messages.empty());

    // What another tool reads from the saved file.
    nlohmann::json dump = CliMatDump(Path("DOWNTOWN.MAT"));
    ASSERT_TRUE(dump.is_object()) << dump;
    // The dump is read by moldrake-cli, not this code's own parser.
    EXPECT_EQ(dump["NumRecords"], 3);
    EXPECT_EQ(dump["FormatVersion"], 2);
    const nlohmann::json& record = dump["Records"][1];
    EXPECT_EQ(record["Name"], "IRON           ");
    EXPECT_EQ(record["Colour"], 99);
    EXPECT_EQ(record["Transparency"], 33);
    EXPECT_EQ(record["Padding4"], 8);
    EXPECT_EQ(record["Unknown"], 3);
    // GLASS was never stored, so its Shinniness of 100 survives the save even though the slider
    // cannot show it.
    EXPECT_EQ(dump["Records"][2]["Shinniness"], 100);

    CloseWindow();
    // At the next start, the loose DOWNTOWN.MAT in the working directory is loaded in place of the
    // archive's copy.
    OpenWindow();
    ASSERT_TRUE(Mats()->TabItem()->isEnabled());
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(1).text(), "IRON           ");
    const MatMaterial& iron = Record(0, 1);
    EXPECT_STREQ(iron.Name, "IRON           ");
    EXPECT_EQ(iron.Colour, 99);
    EXPECT_EQ(iron.Transparency, 33);
    EXPECT_EQ(iron.Padding4, 8);
    EXPECT_EQ(iron.Unknown, 3);
    // MOTHS was not saved, so it still comes from the archive with its two records.
    EXPECT_EQ(Resources().MothsLibrary.NumRecords, 2);  // the other libraries still from the archive
}

}  // namespace moldrake::testing
