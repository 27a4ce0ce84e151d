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

#include "cli/CliRunner.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "pictures/Png.h"
#include "pictures/PreviewPictures.h"
#include "ui/ColourSelectorDialog.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {

namespace {

using Row = MaterialsPanel::Row;

MatMaterial Material(const std::string& name, uint8_t colour, const std::string& spr = "") {
    return MakeMatMaterial(name, colour, spr);
}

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
std::vector<MatMaterial> MothsRecords() { return {Material("HULL", 7, "HULL.SPR"), Material("WING", 8)}; }
std::vector<MatMaterial> Moths2Records() { return {Material("ENGINE", 9, "ENGINE.SPR")}; }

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
    const test::CliResult r = test::RunCliIn(".", {"mat", "dump", file}, std::filesystem::current_path());
    if (r.Status != 0) return nullptr;
    return nlohmann::json::parse(r.Out, nullptr, false);
}

}  // namespace

class MaterialsPanelTest : public GuiTest {
protected:
    // Writes both archives (the libraries in HardWar.RES, a texture in HardUp.RES) and
    // settings.txt naming them, then opens the window: it loads the libraries at start.
    void StartWith(const std::vector<MatMaterial>& downtown, const std::vector<MatMaterial>& moths,
                   const std::vector<MatMaterial>& moths2) {
        WriteFile("HardWar.RES", BuildResArchive({{"DOWNTOWN.MAT", BuildMatCompact(downtown)},
                                                  {"MOTHS.MAT", BuildMatCompact(moths)},
                                                  {"MOTHS2.MAT", BuildMatCompact(moths2)},
                                                  {"HARDWAR.PAL", BuildPalette(GreyPalette())}}));
        WriteFile("HardUp.RES", BuildResArchive({{"HULL.SPR", BuildSpr(2, 2, Bytes{1, 2, 3, 4})}}));
        WriteText("settings.txt", Path("HardWar.RES") + "\n" + Path("HardUp.RES") + "\n");
        OpenWindow();
        ASSERT_TRUE(Mats()->TabItem()->isEnabled());
    }
    void Start() { StartWith(DowntownRecords(), MothsRecords(), Moths2Records()); }
    // The demo set in the working folder, DEMOSHIP.SHP open: its HULL is MOTHS.MAT's (searched
    // first), and DOWNTOWN.MAT has a red HULL too.
    void StartWithDemoShip() {
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
        ASSERT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
        HullEntry = Model().FindMaterialIdByName("HULL");
        ASSERT_GE(HullEntry, 0);
        for (size_t s = 0; s < Model().Surfaces.size(); ++s)
            if (Model().Surfaces[s].Material == HullEntry) HullSurfaces.push_back(int(s));
        ASSERT_GT(HullSurfaces.size(), 5u);
        SwitchTab(1);
        ClickRecord(1, Doc().Library(1).FindByName("HULL"));
    }
    // The name of the model's material-table entry with the HULL entry's ID.
    std::string HullEntryName() { return Model().Materials[size_t(Model().FindMaterialById(uint8_t(HullEntry)))].NameText(); }

    const MatMaterial& Record(int library, int position) { return Doc().Library(library).Records.at(size_t(position)); }

    // A click on an item of a library list.
    void ClickRecord(int library, int position) {
        FXList* list = Mats()->LibraryList(library);
        list->setCurrentItem(position);
        SendTo(list->getTarget(), list, SEL_COMMAND, list->getSelector(), (void*)(FXival)position);
    }
    void SwitchTab(int library) {
        Mats()->LibraryTabBook()->setCurrent(library);
        FXTabBook* book = Mats()->LibraryTabBook();
        SendTo(book->getTarget(), book, SEL_COMMAND, book->getSelector(), (void*)(FXival)library);
    }
    // A slider dragged: its field follows; the record is not stored until the release.
    void MoveSlider(Row row, int value) {
        FXSlider* s = Mats()->Slider(row);
        s->setValue(value);
        SendTo(s->getTarget(), s, SEL_CHANGED, s->getSelector(), (void*)(FXival)s->getValue());
    }
    void Field(Row row, const std::string& text, bool enter = false) { Type(Mats()->Field(row), text, enter); }
    std::string Field(Row row) { return FieldText(Mats()->Field(row)); }
    void PressSave(int library) { Press(Mats()->LibrarySaveButton(library)); }

    int HullEntry = -1;              // the ID of the demo ship's HULL entry
    std::vector<int> HullSurfaces;   // its surfaces
};

TEST_F(MaterialsPanelTest, TabIsBuiltDisabledWithEmptyListsUntilLibrariesLoad) {
    OpenWindow();  // no settings.txt: no archives, no libraries
    EXPECT_FALSE(Mats()->TabItem()->isEnabled());
    const char* tabs[3] = {"DOWNTOWN.MAT", "MOTHS.MAT", "MOTHS2.MAT"};
    const char* saves[3] = {"Save", "Save", "Save (may not work correctly)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Mats()->LibraryList(i)->getNumItems(), 0);
        EXPECT_EQ(Mats()->LibraryList(i)->getSelector(), FXSelector(LibraryBrowser::ID_LIST_DOWNTOWN + i));
        EXPECT_STREQ(Mats()->LibrarySaveButton(i)->getText().text(), saves[i]);
        EXPECT_EQ(Mats()->LibrarySaveButton(i)->getSelector(),
                  FXSelector(MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN + i));
        auto* tab = dynamic_cast<FXTabItem*>(Mats()->LibraryTabBook()->childAtIndex(i * 2));
        ASSERT_NE(tab, nullptr);
        EXPECT_STREQ(tab->getText().text(), tabs[i]);
    }
    const char* labels[18] = {"Name: ",       "SPR File: ",     "Colour: ",       "Unknown: ",     "Unknown1: ",
                              "Unknown2: ",   "Padding?: ",     "AmbientLight: ", "Padding?: ",    "Transparency: ",
                              "Padding?: ",   "AmbientColour: ", "Padding?: ",    "Shinniness: ",  "Padding?: ",
                              "Unknown: ",    "Padding?: ",     "HasTransparency: "};
    for (int row = 0; row < MaterialsPanel::kRows; ++row) {
        FXTextField* field = Mats()->Field(Row(row));
        ASSERT_NE(field, nullptr) << row;
        auto* label = dynamic_cast<FXLabel*>(field->getParent()->getFirst());
        ASSERT_NE(label, nullptr) << row;
        EXPECT_STREQ(label->getText().text(), labels[row]);
        EXPECT_EQ(field->getSelector(), FXSelector(RecordEditor::ID_FIELD));
        EXPECT_EQ(field->getTarget(), Mats()->Editor());
    }
    for (Row row = Row::Name; int(row) < MaterialsPanel::kRows; row = Row(int(row) + 1)) {
        const bool hasSlider =
            row == Row::AmbientLight || row == Row::Transparency || row == Row::AmbientColour || row == Row::Shinniness;
        FXSlider* slider = Mats()->Slider(row);
        ASSERT_EQ(slider != nullptr, hasSlider) << int(row);
        if (!slider) continue;
        int lo = -1, hi = -1;
        slider->getRange(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 64);
        EXPECT_EQ(slider->getWidth(), 100);
        EXPECT_EQ(slider->getParent(), Mats()->Field(row)->getParent());
    }
    // "..." follows the Colour field.
    auto* pick = dynamic_cast<FXButton*>(Mats()->Field(Row::Colour)->getNext());
    ASSERT_NE(pick, nullptr);
    EXPECT_STREQ(pick->getText().text(), "...");
    EXPECT_EQ(pick->getSelector(), FXSelector(RecordEditor::ID_PICK_COLOUR));
}

TEST_F(MaterialsPanelTest, LoadingFillsTheListsAndShowsTheFirstDowntownRecord) {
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
        EXPECT_LE(line->getY() + line->getHeight(), editor->getHeight()) << row;
        EXPECT_GE(line->getHeight(), Mats()->Field(Row(row))->getDefaultHeight()) << row;
    }
}

TEST_F(MaterialsPanelTest, ClickingRecordsAndSwitchingTabsShowsTheCurrentRecord) {
    Start();
    ClickRecord(0, 2);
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
    EXPECT_EQ(Field(Row::Name), "GLASS          ");  // the tab's list kept its current item

    // A store now writes to the record shown.
    Field(Row::Unknown2, "77", true);
    EXPECT_EQ(Record(0, 2).Unknown2, 77);
    EXPECT_EQ(Record(1, 1).Unknown2, 0);
}

TEST_F(MaterialsPanelTest, SwitchingToAnEmptyLibraryLeavesTheEditorAsItWas) {
    StartWith(DowntownRecords(), MothsRecords(), {});
    EXPECT_EQ(Mats()->LibraryList(2)->getNumItems(), 0);
    SwitchTab(2);
    EXPECT_EQ(Field(Row::Name), "BLACK          ");
    Field(Row::Colour, "5", true);  // no current record: nothing is stored anywhere
    EXPECT_EQ(Record(0, 0).Colour, 0);
}

TEST_F(MaterialsPanelTest, NumbersAreReadAsTypedAndCheckedAgainstWhatTheirFieldHolds) {
    Start();
    struct Case {
        MaterialsPanel::Row Row;
        const char* Text;
        unsigned Stored;
        const char* Message;  // the refusal told, empty when the number is taken
    };
    // BLACK: Colour 0, Unknown1 1000, the others 0.
    const Case cases[] = {
        {Row::Colour, "300", 0, "Colour keeps 0: 300 is not a number from 0 to 255."},
        {Row::Unknown1, "65537", 1000, "Unknown1 keeps 1000: 65537 is not a number from 0 to 65535."},
        {Row::Unknown2, " -1", 0, "Unknown2 keeps 0: -1 is not a number from 0 to 65535."},
        {Row::Unknown, "abc", 0, "Unknown keeps 0: \"abc\" is not a number."},
        {Row::AmbientLight, "999", 30, "AmbientLight keeps 30: 999 is not a number from 0 to 255."},
        {Row::Transparency, "-5", 0, "Transparency keeps 0: -5 is not a number from 0 to 255."},
        {Row::HasTransparency, "7xyz", 7, ""},
        {Row::Padding1, "+258", 0, "Padding? keeps 0: 258 is not a number from 0 to 255."},
        {Row::Shinniness, "64", 64, ""},
        {Row::Unknown3, "255", 255, ""},
        {Row::Unknown1, "65535", 65535, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Messages.clear();
        Field(c.Row, c.Text, true);
        const MatMaterial& r = Record(0, 0);
        unsigned stored = c.Row == Row::Colour ? r.Colour : c.Row == Row::Unknown1 ? r.Unknown1 : c.Row == Row::Unknown2 ? r.Unknown2
                        : c.Row == Row::Unknown ? r.Unknown : c.Row == Row::HasTransparency ? r.HasTransparency
                        : c.Row == Row::AmbientLight ? r.AmbientLight : c.Row == Row::Transparency ? r.Transparency
                        : c.Row == Row::Padding1 ? r.Padding1 : c.Row == Row::Shinniness ? r.Shinniness : r.Unknown3;
        EXPECT_EQ(stored, c.Stored);
        EXPECT_EQ(Field(c.Row), std::to_string(c.Stored));  // committed: the field shows what is stored
        if (*c.Message) {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0], std::string("Material values: ") + c.Message);
        } else {
            EXPECT_TRUE(Messages.empty()) << Messages[0];
        }
    }
    Field(Row::SPRFile, "ROCKFACE12.SPRX", true);  // 12 characters at most
    EXPECT_STREQ(Record(0, 0).SPRFile, "ROCKFACE12.S");
    EXPECT_EQ(Record(0, 0).SPRFile[12], '\0');
}

// Enter commits a field as it commits the name: the record takes the value, and the editor shows
// the record (the slider follows). A slider moves only its own field: values typed elsewhere stay.
TEST_F(MaterialsPanelTest, EnterCommitsTheValueAndTheSliderFollows) {
    Start();
    ClickRecord(0, 1);  // GREY
    Field(Row::AmbientLight, "40", true);
    EXPECT_EQ(Record(0, 1).AmbientLight, 40);
    EXPECT_EQ(Mats()->Slider(Row::AmbientLight)->getValue(), 40);
    Field(Row::Colour, "300", true);
    EXPECT_EQ(Field(Row::Colour), "12") << "refused: the field shows what is stored";
    ASSERT_EQ(Messages.size(), 1u);
    Messages.clear();

    // Another slider dragged and released: the value entered before stays.
    Field(Row::Unknown3, "9");  // typed, not yet committed
    MoveSlider(Row::Transparency, 50);
    EXPECT_EQ(Field(Row::AmbientLight), "40");
    EXPECT_EQ(Field(Row::Unknown3), "9");
    SendTo(Mats()->Editor(), Mats()->Slider(Row::Transparency), SEL_COMMAND, RecordEditor::ID_SLIDER, (void*)(FXival)50);
    EXPECT_EQ(Record(0, 1).AmbientLight, 40);
    EXPECT_EQ(Record(0, 1).Transparency, 50);
    EXPECT_EQ(Record(0, 1).Unknown3, 9);
    EXPECT_EQ(Mats()->Slider(Row::AmbientLight)->getValue(), 40);
}

TEST_F(MaterialsPanelTest, ShinninessAboveTheSliderRangeStaysWhenAnotherSliderMoves) {
    Start();
    ClickRecord(0, 2);
    EXPECT_EQ(Field(Row::Shinniness), "100");
    EXPECT_EQ(Mats()->Slider(Row::Shinniness)->getValue(), 64);

    MoveSlider(Row::AmbientLight, 10);
    EXPECT_EQ(Field(Row::AmbientLight), "10");
    EXPECT_EQ(Field(Row::Shinniness), "100");
    EXPECT_EQ(Record(0, 2).AmbientLight, 5);  // the record changes only with the next store

    Field(Row::Name, FieldText(Mats()->Field(Row::Name)), true);  // Enter in the unchanged name
    EXPECT_EQ(Record(0, 2).Shinniness, 100);
    EXPECT_EQ(Record(0, 2).AmbientLight, 10);
    // Its own slider moved, Shinniness takes the slider's value.
    MoveSlider(Row::Shinniness, 30);
    EXPECT_EQ(Field(Row::Shinniness), "30");
}

TEST_F(MaterialsPanelTest, SliderChangesAreLostWhenAnotherRecordIsShown) {
    Start();
    ClickRecord(0, 1);
    MoveSlider(Row::Transparency, 50);
    EXPECT_EQ(Field(Row::Transparency), "50");
    ClickRecord(0, 0);
    ClickRecord(0, 1);
    EXPECT_EQ(Field(Row::Transparency), "20");
    EXPECT_EQ(Mats()->Slider(Row::Transparency)->getValue(), 20);
    EXPECT_EQ(Record(0, 1).Transparency, 20);
}

TEST_F(MaterialsPanelTest, RenameStoresTheNameAndDiscardsTheOtherEdits) {
    Start();
    ClickRecord(0, 1);
    MoveSlider(Row::Transparency, 50);
    Field(Row::Unknown, "9");  // typed, no Enter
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
    EXPECT_EQ(Record(0, 0).Colour, 0);
}

// A record the model takes renamed: the question says which surfaces would take another record,
// and offers to rename the model's entry too (one undo step with the record's rename).
TEST_F(MaterialsPanelTest, RenamingARecordTheModelUsesSaysWhichSurfacesChange) {
    StartWithDemoShip();
    const int hull = Doc().Library(1).FindByName("HULL");
    const Bytes model = ModelBytes(), moths = Doc().Library(1).SaveToBytes();
    struct Case {
        int answer;  // 0 rename both, 1 the material only, 2 or -1 (closed) keep the name
        bool recordRenamed, entryRenamed;
    } cases[] = {{-1, false, false}, {2, false, false}, {1, true, false}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Choices.clear();
        Choose(c.answer);
        Field(Row::Name, "HULLX", true);
        ASSERT_EQ(Choices.size(), 1u);
        const std::string& asked = Choices[0];
        EXPECT_NE(asked.find(std::to_string(HullSurfaces.size()) + " surfaces (0, 1, 2, 3, 4 and"), std::string::npos)
            << asked;
        EXPECT_NE(asked.find("HULL of DOWNTOWN.MAT"), std::string::npos) << asked;
        EXPECT_NE(asked.find("[Rename both] [Rename the material only] [Cancel]"), std::string::npos) << asked;
        EXPECT_EQ(TrimName(Record(1, hull).NameText()), c.recordRenamed ? "HULLX" : "HULL");
        EXPECT_EQ(TrimName(HullEntryName()), c.entryRenamed ? "HULLX" : "HULL");
        EXPECT_EQ(TrimName(Field(Row::Name)), c.recordRenamed ? "HULLX" : "HULL") << "the editor shows the record";
        if (c.recordRenamed) {
            Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));  // one step, both files
            EXPECT_EQ(ModelBytes(), model);
            EXPECT_EQ(Doc().Library(1).SaveToBytes(), moths);
        }
        EXPECT_FALSE(Doc().AnyModified());
    }
    // A rename that takes nothing from the model asks nothing.
    Choices.clear();
    SwitchTab(0);
    ClickRecord(0, 1);  // WALL: the ship has no such entry
    Field(Row::Name, "WALL2", true);
    EXPECT_TRUE(Choices.empty());
    EXPECT_EQ(TrimName(Record(0, 1).NameText()), "WALL2");
}

TEST_F(MaterialsPanelTest, ANameTheLibraryHoldsOrAnEmptyNameIsRefused) {
    Start();
    ClickRecord(0, 1);
    for (const char* name : {"black", ""}) {
        SCOPED_TRACE(name);
        Messages.clear();
        Field(Row::Name, name, true);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find("cannot be renamed"), std::string::npos) << Messages[0];
        EXPECT_EQ(TrimName(Record(0, 1).NameText()), "GREY");
        EXPECT_EQ(Field(Row::Name), "GREY           ") << "the field shows the name kept";
    }
    EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(MaterialsPanelTest, LongNamesKeepFifteenCharactersAndCaseOnlyChangesStoreNoName) {
    Start();
    ClickRecord(0, 1);
    Field(Row::Name, "ABCDEFGHIJKLMNOP", true);
    EXPECT_EQ(std::string(Record(0, 1).Name, 16), std::string("ABCDEFGHIJKLMNO\0", 16));
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(1).text(), "ABCDEFGHIJKLMNO");

    ClickRecord(0, 0);
    Field(Row::Colour, "77");                          // typed, no Enter
    Field(Row::Name, "black          ", true);        // only the letter case differs
    EXPECT_STREQ(Record(0, 0).Name, "BLACK          ");
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(0).text(), "BLACK          ");
    EXPECT_EQ(Record(0, 0).Colour, 77);  // the other fields were stored
}

TEST_F(MaterialsPanelTest, PickColourStoresTheChosenColourWithTheWholeRecord) {
    Start();
    ClickRecord(0, 1);  // GREY, colour 12
    Field(Row::Unknown, "6");  // typed, no Enter: stored together with the colour
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto* dialog = dynamic_cast<ColourSelectorDialog*>(&box);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return 0;
        EXPECT_STREQ(dialog->getTitle().text(), "Select Colour");
        EXPECT_EQ(dialog->Selected, 12);
        // Colour 12 is highlighted: the white border around its cell at (218, 2).
        EXPECT_EQ(dialog->Image->getPixel(217, 1), FXRGB(255, 255, 255));
        EXPECT_EQ(dialog->Image->getPixel(1, 1), FXRGB(0, 0, 0));
        FXEvent event{};
        event.type = SEL_LEFTBUTTONPRESS;
        event.win_x = 146;  // column 8
        event.win_y = 218;  // row 12
        dialog->handle(dialog->ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
        EXPECT_EQ(dialog->Selected, 200);
        dialog->handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    CommandTo(Mats()->Editor(), RecordEditor::ID_PICK_COLOUR);
    EXPECT_EQ(ModalRuns, 1);
    EXPECT_EQ(Field(Row::Colour), "200");
    EXPECT_EQ(Record(0, 1).Colour, 200);
    EXPECT_EQ(Record(0, 1).Unknown, 6);
}

TEST_F(MaterialsPanelTest, CancelledColourSelectorChangesNothing) {
    Start();
    ClickRecord(0, 1);
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        FXEvent event{};
        event.win_x = 20;
        event.win_y = 2;
        dialog.handle(dialog.ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
        EXPECT_EQ(dialog.Selected, 1);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 0;
    });
    CommandTo(Mats()->Editor(), RecordEditor::ID_PICK_COLOUR);
    EXPECT_EQ(Field(Row::Colour), "12");
    EXPECT_EQ(Record(0, 1).Colour, 12);
}

TEST_F(MaterialsPanelTest, ColourOutsideThePaletteComesBackAsTypedAndIsRefused) {
    Start();
    Field(Row::Colour, "300");
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        EXPECT_EQ(dialog.Selected, 300);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    CommandTo(Mats()->Editor(), RecordEditor::ID_PICK_COLOUR);
    EXPECT_EQ(Record(0, 0).Colour, 0);
    EXPECT_EQ(Field(Row::Colour), "0");  // the field shows what is stored
    EXPECT_EQ(Messages, std::vector<std::string>{"Material values: Colour keeps 0: 300 is not a number from 0 to 255."});
}

std::vector<std::string> ListNames(FXList* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->getNumItems(); ++i) names.push_back(TrimName(list->getItemText(i).text()));
    return names;
}

// "New", "Duplicate" and "Delete": one undo step each; the list and the editor follow, undo too.
TEST_F(MaterialsPanelTest, NewDuplicateAndDeleteRecordsAreUndoable) {
    Start();
    SwitchTab(1);  // MOTHS.MAT: HULL, WING
    FXList* list = Mats()->LibraryList(1);
    for (int b = 0; b < 3; ++b) {
        FXButton* button = b == 0 ? Mats()->NewButton(1) : b == 1 ? Mats()->DuplicateButton(1) : Mats()->DeleteButton(1);
        EXPECT_STREQ(button->getText().text(), b == 0 ? "New" : b == 1 ? "Duplicate" : "Delete");
        EXPECT_STREQ(button->getTipText().text(),
                     b == 0 ? "A new material at the end of the library, named NEW (type its name)"
                     : b == 1 ? "A copy of the material shown, at the end of the library"
                              : "Takes the material shown out of the library (Delete in the list)");
    }
    Press(Mats()->NewButton(1));
    Press(Mats()->NewButton(1));
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING", "NEW", "NEW1"}));
    EXPECT_EQ(list->getCurrentItem(), 3);
    EXPECT_TRUE(list->isItemSelected(3));
    EXPECT_FALSE(list->isItemSelected(2));
    EXPECT_EQ(Field(Row::Name), "NEW1           ") << "padded as the library's names are";
    EXPECT_EQ(Field(Row::AmbientLight), "32") << "a new record shows lit in its colour";
    EXPECT_EQ(Mats()->Slider(Row::AmbientLight)->getValue(), 32);
    EXPECT_TRUE(Mats()->Field(Row::Name)->isPosSelected(0)) << "its name is selected, to be typed over";
    Field(Row::Name, "PAINT", true);
    EXPECT_EQ(TrimName(Record(1, 3).NameText()), "PAINT");

    ClickRecord(1, 0);
    Press(Mats()->DuplicateButton(1));
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING", "NEW", "PAINT", "HULL1"}));
    EXPECT_EQ(Record(1, 4).SprText(), "HULL.SPR");
    EXPECT_EQ(Record(1, 4).Colour, 7);
    EXPECT_EQ(Field(Row::Name), "HULL1          ");

    ClickRecord(1, 1);
    Press(Mats()->DeleteButton(1));
    EXPECT_TRUE(Questions.empty()) << "no model: nothing to ask";
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "NEW", "PAINT", "HULL1"}));
    EXPECT_EQ(list->getCurrentItem(), 1) << "the record that followed";
    EXPECT_EQ(TrimName(Field(Row::Name)), "NEW");

    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING", "NEW", "PAINT", "HULL1"}));
    EXPECT_EQ(list->getCurrentItem(), 1) << "the record brought back is the one shown";
    EXPECT_EQ(Record(1, 1).Colour, 8);
    EXPECT_EQ(TrimName(Field(Row::Name)), "WING");
    int steps = 0;
    while (Doc().CanUndo()) Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO)), ++steps;
    EXPECT_EQ(steps, 4) << "Duplicate, rename, New, New";
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING"}));
    EXPECT_FALSE(Doc().IsModified(1));

    // The last record deleted: an empty list and an empty editor, where a store changes nothing.
    SwitchTab(2);
    Press(Mats()->DeleteButton(2));
    EXPECT_EQ(Mats()->LibraryList(2)->getNumItems(), 0);
    EXPECT_EQ(Field(Row::Name), "");
    Press(Mats()->DeleteButton(2));
    Press(Mats()->DuplicateButton(2));
    Field(Row::Colour, "5", true);
    EXPECT_EQ(Doc().Library(2).NumRecords, 0);
    Press(Mats()->NewButton(2));
    EXPECT_EQ(ListNames(Mats()->LibraryList(2)), (std::vector<std::string>{"NEW"}));
}

TEST_F(MaterialsPanelTest, DeletingARecordTheModelUsesAsksFirst) {
    StartWithDemoShip();
    const int hull = Doc().Library(1).FindByName("HULL");
    Press(Mats()->DeleteButton(1));  // no answer queued: "no"
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find("on " + std::to_string(HullSurfaces.size()) + " surfaces"), std::string::npos)
        << Questions[0];
    EXPECT_NE(Questions[0].find("would take HULL of DOWNTOWN.MAT"), std::string::npos) << Questions[0];
    EXPECT_EQ(Doc().Library(1).FindByName("HULL"), hull);
    EXPECT_FALSE(Doc().CanUndo());

    Answer(true);
    Press(Mats()->DeleteButton(1));
    EXPECT_EQ(Doc().Library(1).FindByName("HULL"), -1);
    EXPECT_EQ(FindRecord(Doc().Resources(), "HULL").Library, 0) << "the ship takes DOWNTOWN.MAT's HULL now";
}

// The filter field: the lists of all three libraries show the records whose name or SPR file holds
// the text, a line beside the filter says how many, the record shown stays shown while it matches, and the editor
// stores into the record it shows. "Clear" shows every record again.
TEST_F(MaterialsPanelTest, TheFilterListsTheMatchingRecordsOfEveryLibrary) {
    Start();
    auto filter = [&](const std::string& text) { Type(Mats()->FilterField(), text); };
    auto tabs = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < 3; ++i) texts.push_back(Mats()->LibraryTab(i)->getText().text());
        return texts;
    };
    using Names = std::vector<std::string>;
    FXList* downtown = Mats()->LibraryList(0);
    ClickRecord(0, 2);  // GLASS
    filter("l");
    EXPECT_EQ(ListNames(downtown), (Names{"BLACK", "GLASS"}));
    EXPECT_EQ(ListNames(Mats()->LibraryList(1)), (Names{"HULL"}));
    EXPECT_EQ(ListNames(Mats()->LibraryList(2)), (Names{}));
    EXPECT_STREQ(Mats()->FilterCount()->getText().text(), "3 of 6 materials");
    EXPECT_EQ(downtown->getCurrentItem(), 1);
    EXPECT_EQ(Mats()->RecordOfItem(0, 1), 2);
    EXPECT_EQ(TrimName(Field(Row::Name)), "GLASS") << "the record shown matches: it stays";
    filter(" .spr ");  // SPR files, spaces around the text aside
    EXPECT_EQ(ListNames(downtown), (Names{"GLASS"}));
    EXPECT_EQ(ListNames(Mats()->LibraryList(1)), (Names{"HULL"}));
    EXPECT_EQ(ListNames(Mats()->LibraryList(2)), (Names{"ENGINE"}));

    // The record shown no longer matches: the last matching record before it is shown, and edits go
    // into the record shown.
    filter("E");
    EXPECT_EQ(ListNames(downtown), (Names{"GREY"}));
    EXPECT_EQ(TrimName(Field(Row::Name)), "GREY");
    Field(Row::Colour, "33", true);
    EXPECT_EQ(Record(0, 1).Colour, 33);
    EXPECT_EQ(Record(0, 2).Colour, 40);
    EXPECT_EQ(Mats()->ItemOfRecord(0, 1), 0);
    EXPECT_EQ(Mats()->ItemOfRecord(0, 2), -1);

    // Nothing matches in the library in front: the first library with matches comes to the front.
    filter("i");
    EXPECT_EQ(Mats()->LibraryTabBook()->getCurrent(), 1);
    EXPECT_EQ(ListNames(Mats()->LibraryList(1)), (Names{"WING"}));
    EXPECT_EQ(TrimName(Field(Row::Name)), "WING");
    ClickRecord(2, 0);  // ENGINE, the only item of MOTHS2.MAT's list
    SwitchTab(2);
    EXPECT_EQ(TrimName(Field(Row::Name)), "ENGINE");
    Field(Row::Transparency, "12", true);
    EXPECT_EQ(Record(2, 0).Transparency, 12);
    SwitchTab(0);  // no record listed: an empty editor, where a store changes nothing
    EXPECT_EQ(Field(Row::Name), "");
    Field(Row::Colour, "5", true);
    EXPECT_EQ(Record(0, 1).Colour, 33);
    EXPECT_EQ(Record(0, 0).Colour, 0);

    // Nothing matches anywhere: empty lists and editor.
    SwitchTab(1);
    filter("ZZZ");
    EXPECT_EQ(Field(Row::Name), "");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Mats()->LibraryList(i)->getNumItems(), 0);
    Press(Mats()->DeleteButton(1));
    EXPECT_EQ(Doc().Library(1).NumRecords, 2) << "Delete with nothing listed deletes nothing";

    filter("wing");
    FXEvent escape{};
    escape.type = SEL_KEYPRESS;
    escape.code = KEY_Escape;
    Mats()->FilterField()->handle(Mats()->FilterField(), FXSEL(SEL_KEYPRESS, 0), &escape);
    EXPECT_EQ(Mats()->FilterField()->getText(), "");
    EXPECT_EQ(ListNames(Mats()->LibraryList(1)), (Names{"HULL", "WING"}));
    EXPECT_EQ(ListNames(downtown), (Names{"BLACK", "GREY", "GLASS"}));
    EXPECT_EQ(Mats()->LibraryList(1)->getCurrentItem(), 1) << "the record shown stays current";
    EXPECT_TRUE(Mats()->LibraryList(1)->isItemSelected(1));
    EXPECT_EQ(TrimName(Field(Row::Name)), "WING");
    EXPECT_EQ(tabs(), (Names{"DOWNTOWN.MAT *", "MOTHS.MAT", "MOTHS2.MAT *"}));
    EXPECT_STREQ(Mats()->FilterCount()->getText().text(), "");
}

// A record made, renamed or brought back by undo while a filter is set stays listed and shown
// (it is the one being edited) until the filter changes.
TEST_F(MaterialsPanelTest, ARecordEditedWhileFilteredStaysListed) {
    Start();
    SwitchTab(1);
    Type(Mats()->FilterField(), "hull");
    FXList* list = Mats()->LibraryList(1);
    using Names = std::vector<std::string>;
    Press(Mats()->NewButton(1));
    EXPECT_EQ(ListNames(list), (Names{"HULL", "NEW"}));
    EXPECT_EQ(list->getCurrentItem(), 1);
    Field(Row::Name, "PAINT", true);
    EXPECT_EQ(TrimName(Record(1, 2).NameText()), "PAINT");
    EXPECT_EQ(ListNames(list), (Names{"HULL", "PAINT"}));
    EXPECT_EQ(Mats()->LibraryTab(1)->getText(), "MOTHS.MAT *");
    EXPECT_STREQ(Mats()->FilterCount()->getText().text(), "2 of 7 materials");
    Field(Row::Colour, "17", true);
    EXPECT_EQ(Record(1, 2).Colour, 17) << "stored into the record listed, not the one at its item's place";
    EXPECT_EQ(Record(1, 1).Colour, 8);

    ClickRecord(1, 0);  // HULL renamed out of the filter: still listed, still shown
    Field(Row::Name, "SKIN", true);
    EXPECT_EQ(ListNames(list), (Names{"SKIN", "PAINT"}));
    EXPECT_EQ(TrimName(Field(Row::Name)), "SKIN");
    Type(Mats()->FilterField(), "hull");  // the filter again: what does not match goes
    EXPECT_EQ(ListNames(list), (Names{"SKIN"})) << "SKIN's texture is still HULL.SPR";

    // Undo of an edit of a record the filter hides: the record is listed and shown.
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));  // SKIN back to HULL
    EXPECT_EQ(ListNames(list), (Names{"HULL"}));
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));  // PAINT's colour
    EXPECT_EQ(ListNames(list), (Names{"HULL", "PAINT"}));
    EXPECT_EQ(list->getCurrentItem(), 1);
    EXPECT_EQ(TrimName(Field(Row::Name)), "PAINT");
    EXPECT_EQ(Field(Row::Colour), "0");
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));  // the rename
    EXPECT_EQ(ListNames(list), (Names{"HULL", "NEW"}));
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));  // New
    EXPECT_EQ(ListNames(list), (Names{"HULL"}));
    EXPECT_EQ(TrimName(Field(Row::Name)), "HULL");
}

namespace {

// A key pressed in a widget, as the toolkit delivers it.
long PressKey(FXWindow* widget, FXuint code, const char* text, FXuint time, FXuint state = 0) {
    FXEvent event{};
    event.type = SEL_KEYPRESS;
    event.code = code;
    event.text = text;
    event.time = time;
    event.state = state;
    return widget->handle(widget, FXSEL(SEL_KEYPRESS, 0), &event);
}

}  // namespace

// Type-ahead: letters typed quickly one after the other make the first name that starts with them
// current (letter case aside); after a pause a letter starts again after the current item, so the
// same letter goes through the names that start with it. The arrows still move by one.
TEST_F(MaterialsPanelTest, TypeAheadInTheListsFindsRecordsByTheirName) {
    Start();
    FXList* list = Mats()->LibraryList(0);  // BLACK, GREY, GLASS
    const FXuint pause = App()->getTypingSpeed() + 1;
    struct Step {
        FXuint Code;
        const char* Text;
        FXuint Time;
        const char* Shown;
    };
    const Step steps[] = {
        {KEY_g, "g", 1000, "GREY"},
        {KEY_l, "l", 1010, "GLASS"},           // "gl"
        {KEY_g, "g", 1010 + pause, "GREY"},    // after a pause, the next G after GLASS (wrapping)
        {KEY_G, "G", 1010 + 2 * pause, "GLASS"},
        {KEY_x, "x", 1010 + 3 * pause, "GLASS"},  // no name starts with X
        {KEY_b, "b", 1010 + 4 * pause, "BLACK"},
        {KEY_Down, "", 1010 + 5 * pause, "GREY"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(PressKey(list, step.Code, step.Text, step.Time), 1) << step.Text;
        EXPECT_EQ(TrimName(Field(Row::Name)), step.Shown) << "after " << step.Text;
        EXPECT_EQ(TrimName(list->getItemText(list->getCurrentItem()).text()), step.Shown);
        EXPECT_TRUE(list->isItemSelected(list->getCurrentItem()));
    }
    EXPECT_EQ(PressKey(list, KEY_b, "b", 20000, CONTROLMASK), 0) << "Ctrl+B is no letter typed";
    EXPECT_EQ(TrimName(Field(Row::Name)), "GREY");

    // Over the filtered list: only the names listed.
    Type(Mats()->FilterField(), "G");
    PressKey(list, KEY_b, "b", 30000);
    EXPECT_EQ(TrimName(Field(Row::Name)), "GREY");
    PressKey(list, KEY_g, "g", 40000);
    EXPECT_EQ(TrimName(Field(Row::Name)), "GLASS");
    EXPECT_EQ(Mats()->RecordOfItem(0, list->getCurrentItem()), 2);
    Field(Row::Colour, "41", true);
    EXPECT_EQ(Record(0, 2).Colour, 41);
}

// Alt+W ("New"), Alt+C ("Duplicate") and Alt+D ("Delete") act on the library in front, and only
// while the page is in front; the Delete key in a list deletes the record shown too.
TEST_F(MaterialsPanelTest, KeysMakeCopyAndDeleteRecordsOfTheLibraryInFront) {
    Start();
    SwitchTab(1);  // MOTHS.MAT: HULL, WING
    FXList* list = Mats()->LibraryList(1);
    auto altKey = [&](FXuint code) {
        FXEvent key{};
        key.type = SEL_KEYPRESS;
        key.code = code;
        key.state = ALTMASK;
        Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
        key.type = SEL_KEYRELEASE;
        Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYRELEASE, 0), &key);
    };
    Window->TabBook()->setCurrent(0);  // the 3d view in front: nothing happens
    altKey(KEY_w);
    altKey(KEY_c);
    altKey(KEY_d);
    EXPECT_EQ(Doc().Library(1).NumRecords, 2);
    Window->TabBook()->setCurrent(2);
    altKey(KEY_w);
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING", "NEW"}));
    ClickRecord(1, 0);
    altKey(KEY_C);
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING", "NEW", "HULL1"}));
    EXPECT_EQ(Doc().Library(0).NumRecords, 3) << "DOWNTOWN.MAT is not in front";
    FXEvent del{};  // every field zero: no modifier keys held
    del.type = SEL_KEYPRESS;
    del.code = KEY_Delete;
    list->handle(list, FXSEL(SEL_KEYPRESS, 0), &del);
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING", "NEW"}));
    EXPECT_EQ(Doc().UndoLabel(), "Delete material HULL1");
    ClickRecord(1, 2);  // NEW
    altKey(KEY_d);
    EXPECT_EQ(ListNames(list), (std::vector<std::string>{"HULL", "WING"}));
}

// The record shown: its texture as a picture with a line about it, and swatches of its palette
// colours, following commits and undo.
TEST_F(MaterialsPanelTest, TheRecordsTextureAndColoursShowBesideItsFields) {
    Start();
    const Palette& palette = Resources().GamePalette;
    auto swatchOf = [&](int index) {
        FXColor colour = 0;
        EXPECT_TRUE(PaletteSwatchColour(palette, index, colour));
        return colour;
    };
    auto pictureShows = [&](const std::string& name) {
        SprImage image;
        if (!name.empty()) {
            EXPECT_TRUE(Resources().LoadSprImage(name, image, test::Checked())) << name;
        }
        // The picture of the texture, or none.
        const RgbPicture expected = SprPicture(image, TexturePalette(image, palette), MaterialsPanel::kPictureSide,
                                               MaterialsPanel::kPictureSide);
        const FXImage* shown = Mats()->TextureImage();
        if (expected.Empty() || !shown) return expected.Empty() && !shown;
        if (shown->getWidth() != expected.Width || shown->getHeight() != expected.Height) return false;
        for (int y = 0; y < expected.Height; ++y)
            for (int x = 0; x < expected.Width; ++x)
                if (shown->getPixel(x, y) != FXRGB(expected.At(x, y)[0], expected.At(x, y)[1], expected.At(x, y)[2]))
                    return false;
        return true;
    };
    EXPECT_EQ(Mats()->TexturePreview()->getImage(), Mats()->TextureImage());
    SwitchTab(1);  // HULL: HULL.SPR from HardUp.RES, colour 7
    EXPECT_STREQ(Mats()->TextureLabel()->getText().text(), "HULL.SPR: 2 x 2");
    EXPECT_TRUE(pictureShows("HULL.SPR"));
    EXPECT_FALSE(pictureShows(""));
    EXPECT_EQ(Mats()->Swatch(Row::Colour)->getBackColor(), swatchOf(7));
    EXPECT_EQ(Mats()->Swatch(Row::Unknown)->getBackColor(), swatchOf(0));
    EXPECT_EQ(Mats()->Swatch(Row::Name), nullptr);

    ClickRecord(1, 1);  // WING: no texture
    EXPECT_STREQ(Mats()->TextureLabel()->getText().text(), "No texture");
    EXPECT_TRUE(pictureShows(""));
    Field(Row::Colour, "200", true);
    Field(Row::Unknown, "100", true);
    EXPECT_EQ(Mats()->Swatch(Row::Colour)->getBackColor(), swatchOf(200));
    EXPECT_EQ(Mats()->Swatch(Row::Unknown)->getBackColor(), swatchOf(100));
    Field(Row::SPRFile, "HULL.SPR", true);
    EXPECT_TRUE(pictureShows("HULL.SPR"));
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_TRUE(pictureShows(""));
    EXPECT_EQ(Mats()->Swatch(Row::Unknown)->getBackColor(), swatchOf(0));

    SwitchTab(0);
    ClickRecord(0, 2);  // GLASS: GLASS.SPR is nowhere
    EXPECT_STREQ(Mats()->TextureLabel()->getText().text(), "GLASS.SPR: not in the working folder or the archives");
    EXPECT_TRUE(pictureShows(""));
    // A loose file that is no SPR: said short beside the picture, the reason in the tip.
    WriteText("ENGINE.SPR", "not a texture");
    SwitchTab(2);
    EXPECT_STREQ(Mats()->TextureLabel()->getText().text(), "ENGINE.SPR: not a texture that can be read");
    EXPECT_EQ(std::string(Mats()->TextureLabel()->getTipText().text()).rfind("ENGINE.SPR: ", 0), 0u)
        << Mats()->TextureLabel()->getTipText().text();
    EXPECT_TRUE(pictureShows(""));
}

// "Texture...": a picture becomes a texture in the working folder, named by the record (one undo
// step); names in use are not taken; a picture that cannot be read changes nothing.
TEST_F(MaterialsPanelTest, TextureMakesAPictureTheRecordsTexture) {
    Start();
    // 4 x 4: a white left half, a transparent right half.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        const bool left = i % 4 < 2;
        rgba.insert(rgba.end(), {255, 255, 255, uint8_t(left ? 255 : 0)});
    }
    ASSERT_TRUE(WritePng(Path("hull.png"), rgba, 4, 4, 4, test::Checked()));
    ClickRecord(0, 1);  // GREY, no texture
    ChooseFile(Path("hull.png"));
    Press(Mats()->TextureButton());
    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Select Texture Picture");
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    // HULL.SPR is an entry of HardUp.RES: the new texture does not take its place.
    EXPECT_EQ(Record(0, 1).SprText(), "HULL1.SPR");
    EXPECT_EQ(Field(Row::SPRFile), "HULL1.SPR");
    SprImage written;
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(Path("HULL1.SPR"), bytes));
    ASSERT_TRUE(written.Load(bytes, test::Checked()));
    EXPECT_EQ(written.Width, 4);
    EXPECT_EQ(written.Pixels[0] / 4, 63) << "white in the grey palette (252 to 255)";
    ASSERT_TRUE(written.HasAlpha());
    EXPECT_EQ(written.Alpha[3], 0);
    EXPECT_STREQ(Mats()->TextureLabel()->getText().text(), "HULL1.SPR: 4 x 4, with alpha");
    ASSERT_NE(Mats()->TextureImage(), nullptr);
    EXPECT_EQ(Mats()->TextureImage()->getPixel(60, 30), FXRGB(0xCC, 0xCC, 0xCC))
        << "the transparent half shows the checkerboard";
    EXPECT_EQ(Mats()->TextureImage()->getPixel(2, 30), FXRGB(252, 252, 252));

    ChooseFile(Path("hull.png"));
    Press(Mats()->TextureButton());
    EXPECT_EQ(Record(0, 1).SprText(), "HULL2.SPR") << "HULL1.SPR is in the working folder now";
    EXPECT_EQ(Doc().UndoLabel(), "Texture of GREY");
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_EQ(Record(0, 1).SprText(), "HULL1.SPR");
    EXPECT_FALSE(std::filesystem::exists(Path("HULL2.SPR"))) << "made for the edit undone: removed with it";

    // Not a picture: said, nothing changed. Cancelled: nothing asked, nothing changed.
    WriteText("bad.png", "not a picture");
    ChooseFile(Path("bad.png"));
    Press(Mats()->TextureButton());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("No texture was made of bad.png"), std::string::npos) << Messages[0];
    CancelFileDialog();
    Press(Mats()->TextureButton());
    EXPECT_EQ(Record(0, 1).SprText(), "HULL1.SPR");
    EXPECT_FALSE(std::filesystem::exists(Path("BAD.SPR")));

    // A size that is not a power of two is remarked on; the texture is made all the same.
    ASSERT_TRUE(WritePng(Path("odd.png"), std::vector<uint8_t>(3 * 3 * 4, 200), 3, 3, 4, test::Checked()));
    ChooseFile(Path("odd.png"));
    Press(Mats()->TextureButton());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(MessageKinds[1], MessageKind::Remark);
    EXPECT_NE(Messages[1].find("ODD.SPR"), std::string::npos) << Messages[1];
    EXPECT_EQ(Record(0, 1).SprText(), "ODD.SPR");
}

// The texture "Texture..." made goes with the record's edit: undone, it is removed; redone, it is
// back. It stays while another record names it, in memory or in a saved library; the library's
// edits dropped as the window closes take it along.
TEST_F(MaterialsPanelTest, ATextureMadeGoesWithItsRecordsEdit) {
    Start();
    ASSERT_TRUE(WritePng(Path("hull.png"), std::vector<uint8_t>(4 * 4 * 4, 200), 4, 4, 4, test::Checked()));
    ClickRecord(0, 1);  // GREY
    ChooseFile(Path("hull.png"));
    Press(Mats()->TextureButton());
    ASSERT_EQ(Record(0, 1).SprText(), "HULL1.SPR");
    Bytes made, now;
    ASSERT_TRUE(ReadWholeFile(Path("HULL1.SPR"), made));
    const auto exists = [&](const char* name) { return std::filesystem::exists(Path(name)); };

    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_FALSE(exists("HULL1.SPR"));
    Command(GLTestWindow::ID_REDO, Button(GLTestWindow::ID_REDO));
    ASSERT_TRUE(ReadWholeFile(Path("HULL1.SPR"), now));
    EXPECT_EQ(now, made);

    // GLASS names it too: GREY's other texture leaves it; GLASS's too leaves it unused.
    ClickRecord(0, 2);
    Field(Row::SPRFile, "HULL1.SPR", true);
    ClickRecord(0, 1);
    Field(Row::SPRFile, "GLASS.SPR", true);
    ASSERT_EQ(Record(0, 1).SprText(), "GLASS.SPR");
    EXPECT_TRUE(exists("HULL1.SPR")) << "GLASS uses it";
    ClickRecord(0, 2);
    Field(Row::SPRFile, "GLASS.SPR", true);
    EXPECT_FALSE(exists("HULL1.SPR")) << "no record uses it";
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    ASSERT_EQ(Record(0, 2).SprText(), "HULL1.SPR");
    EXPECT_TRUE(exists("HULL1.SPR"));

    // Saved with GLASS naming it, it stays whatever the memory holds; a texture no saved record
    // names goes when the window closes with the edits dropped.
    PressSave(0);
    Field(Row::SPRFile, "GLASS.SPR", true);
    EXPECT_TRUE(exists("HULL1.SPR")) << "the saved DOWNTOWN.MAT names it";
    SwitchTab(1);
    ClickRecord(1, 1);  // WING
    ChooseFile(Path("hull.png"));
    Press(Mats()->TextureButton());
    ASSERT_EQ(Record(1, 1).SprText(), "HULL2.SPR");
    AnswerUnsaved(kUnsavedDiscard);
    EXPECT_EQ(Send(nullptr, SEL_CLOSE, GLTestWindow::ID_EXIT), 0) << "the window may close";
    EXPECT_FALSE(exists("HULL2.SPR"));
    EXPECT_TRUE(exists("HULL1.SPR"));
    ASSERT_TRUE(ReadWholeFile(Path("hull.png"), now)) << "the picture is the user's";
}

TEST_F(MaterialsPanelTest, SaveButtonsWriteTheirLibraryIntoTheWorkingDirectory) {
    Start();
    SwitchTab(2);
    Field(Row::Colour, "99", true);
    PressSave(2);  // "Save (may not work correctly)"
    EXPECT_TRUE(Messages.empty());
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(Path("MOTHS2.MAT"), bytes));
    EXPECT_EQ(bytes, Resources().Moths2Library.SaveToBytes());
    MatLibrary saved;
    ASSERT_TRUE(saved.Parse(bytes, test::Checked()));
    ASSERT_EQ(saved.NumRecords, 1);
    EXPECT_EQ(saved.FormatVersion, 2);
    EXPECT_EQ(saved.Records[0].Colour, 99);
    EXPECT_EQ(saved.Records[0].SprText(), "ENGINE.SPR");
    EXPECT_FALSE(std::filesystem::exists(Path("DOWNTOWN.MAT")));
    EXPECT_FALSE(std::filesystem::exists(Path("MOTHS.MAT")));

    PressSave(0);
    PressSave(1);
    ASSERT_TRUE(ReadWholeFile(Path("DOWNTOWN.MAT"), bytes));
    EXPECT_EQ(bytes, BuildMatCompact(DowntownRecords()));
    ASSERT_TRUE(ReadWholeFile(Path("MOTHS.MAT"), bytes));
    EXPECT_EQ(bytes, BuildMatCompact(MothsRecords()));
}

// Ctrl+Shift+S presses the "Save" of the library in front, while the page is in front.
TEST_F(MaterialsPanelTest, CtrlShiftSSavesTheLibraryInFront) {
    Start();
    FXEvent key{};
    key.code = KEY_S;
    key.state = CONTROLMASK | SHIFTMASK;
    SwitchTab(1);
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_FALSE(std::filesystem::exists(Path("MOTHS.MAT"))) << "the 3d view is in front";
    Window->TabBook()->setCurrent(2);
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_TRUE(std::filesystem::exists(Path("MOTHS.MAT")));
    EXPECT_FALSE(std::filesystem::exists(Path("DOWNTOWN.MAT")));
}

TEST_F(MaterialsPanelTest, FailedSaveTellsTheUserAndLeavesEverythingIntact) {
    Start();
    Field(Row::Colour, "21", true);
    // A directory in the place of the file: the finished file cannot be renamed over it.
    ASSERT_TRUE(std::filesystem::create_directory(Path("DOWNTOWN.MAT")));
    WriteText("DOWNTOWN.MAT/keep.txt", "kept");
    const auto before = std::distance(std::filesystem::directory_iterator(WorkDir), {});

    PressSave(0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("DOWNTOWN.MAT"), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("could not be written"), std::string::npos) << Messages[0];
    EXPECT_TRUE(std::filesystem::is_directory(Path("DOWNTOWN.MAT")));
    EXPECT_EQ(ReadText("DOWNTOWN.MAT/keep.txt"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WorkDir), {}), before);  // nothing left beside it
    EXPECT_EQ(Record(0, 0).Colour, 21);  // the edit is still there to save elsewhere or again
    EXPECT_EQ(Field(Row::Colour), "21");
}

TEST_F(MaterialsPanelTest, ReloadingShowsTheCurrentRecordOfTheCurrentTab) {
    Start();
    SwitchTab(1);
    ClickRecord(1, 1);
    // A loose MOTHS.MAT in the working directory takes precedence over the archive at the reload.
    WriteFile("MOTHS.MAT", BuildMatCompact({Material("ROTOR", 50), Material("TAIL", 51)}));
    ChooseFile(Path("HardUp.RES"));
    Command(GLTestWindow::ID_SET_HARDUP_RES, Button(GLTestWindow::ID_SET_HARDUP_RES));

    EXPECT_EQ(Mats()->LibraryTabBook()->getCurrent(), 1);
    EXPECT_STREQ(Mats()->LibraryList(1)->getItemText(0).text(), "ROTOR          ");
    EXPECT_EQ(Mats()->LibraryList(1)->getCurrentItem(), 0);
    EXPECT_EQ(Field(Row::Name), "ROTOR          ");
    EXPECT_EQ(Field(Row::Colour), "50");

    Field(Row::Unknown3, "4", true);
    EXPECT_EQ(Record(1, 0).Unknown3, 4);
    EXPECT_EQ(Record(0, 0).Unknown3, 0);
}

TEST_F(MaterialsPanelTest, SavedLibraryIsTheOneLoadedAtTheNextStart) {
    Start();
    ClickRecord(0, 1);
    Field(Row::Name, "IRON", true);
    Field(Row::Colour, "99");
    MoveSlider(Row::Transparency, 33);
    Field(Row::Padding4, "8", true);
    PressSave(0);
    ASSERT_TRUE(Messages.empty());

    // What another tool reads from the saved file.
    nlohmann::json dump = CliMatDump(Path("DOWNTOWN.MAT"));
    ASSERT_TRUE(dump.is_object()) << dump;
    EXPECT_EQ(dump["NumRecords"], 3);
    EXPECT_EQ(dump["FormatVersion"], 2);
    const nlohmann::json& record = dump["Records"][1];
    EXPECT_EQ(record["Name"], "IRON           ");
    EXPECT_EQ(record["Colour"], 99);
    EXPECT_EQ(record["Transparency"], 33);
    EXPECT_EQ(record["Padding4"], 8);
    EXPECT_EQ(record["Unknown"], 3);
    EXPECT_EQ(dump["Records"][2]["Shinniness"], 100);

    CloseWindow();
    OpenWindow();
    ASSERT_TRUE(Mats()->TabItem()->isEnabled());
    EXPECT_STREQ(Mats()->LibraryList(0)->getItemText(1).text(), "IRON           ");
    const MatMaterial& iron = Record(0, 1);
    EXPECT_STREQ(iron.Name, "IRON           ");
    EXPECT_EQ(iron.Colour, 99);
    EXPECT_EQ(iron.Transparency, 33);
    EXPECT_EQ(iron.Padding4, 8);
    EXPECT_EQ(iron.Unknown, 3);
    EXPECT_EQ(Resources().MothsLibrary.NumRecords, 2);  // the other libraries still from the archive
}

}  // namespace moldrake::testing
