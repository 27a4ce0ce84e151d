// The "&Materials" tab driven as a person drives it: archives with three libraries and a palette
// are written into the test's working directory and named in settings.txt, so the window loads
// them at start; then records are clicked, fields typed, sliders moved, tabs switched and the
// save buttons pressed.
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

// Editor rows (positions in MaterialFields).
enum Row {
    kName = 0, kSpr, kColour, kUnknown, kUnknown1, kUnknown2, kPadding1, kAmbientLight, kPadding2,
    kTransparency, kPadding3, kAmbientColour, kPadding4, kShinniness, kPadding5, kUnknown3, kPadding6,
    kHasTransparency
};
enum Slider { kAmbientLightSlider = 0, kTransparencySlider, kAmbientColourSlider, kShinninessSlider };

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
    std::string command = std::string(MOLDRAKE_CLI) + " mat dump '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return nullptr;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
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
        WriteFile("HardWar.RES", BuildResArchive({{"DOWNTOWN.MAT", BuildMatCompact(downtown)},
                                                  {"MOTHS.MAT", BuildMatCompact(moths)},
                                                  {"MOTHS2.MAT", BuildMatCompact(moths2)},
                                                  {"HARDWAR.PAL", BuildPalette(GreyPalette())}}));
        WriteFile("HardUp.RES", BuildResArchive({{"HULL.SPR", BuildSpr(2, 2, Bytes{1, 2, 3, 4})}}));
        WriteText("settings.txt", Path("HardWar.RES") + "\n" + Path("HardUp.RES") + "\n");
        OpenWindow();
        ASSERT_TRUE(Window->MaterialsTab->isEnabled());
    }
    void Start() { StartWith(DowntownRecords(), MothsRecords(), Moths2Records()); }

    MatMaterial& Record(int library, int position) { return Window->LibraryAt(library).Records.at(position); }

    // A click on an item of a library list.
    void ClickRecord(int library, int position) {
        FXList* list = Window->LibraryLists[library];
        list->setCurrentItem(position);
        Send(list, SEL_COMMAND, GLTestWindow::ID_LIBRARY_LIST_DOWNTOWN + library, (void*)(FXival)position);
    }
    void SwitchTab(int library) {
        Window->LibraryTabBook->setCurrent(library);
        Send(Window->LibraryTabBook, SEL_COMMAND, GLTestWindow::ID_LIBRARY_TABBOOK, (void*)(FXival)library);
    }
    void MoveSlider(int slider, int value) {
        FXSlider* s = Window->MaterialSliders[slider];
        s->setValue(value);
        Send(s, SEL_CHANGED, GLTestWindow::ID_MATERIAL_SLIDER, (void*)(FXival)s->getValue());
    }
    void Field(int row, const std::string& text, bool enter = false) { Type(Window->MaterialFields[row], text, enter); }
    std::string Field(int row) { return FieldText(Window->MaterialFields[row]); }
    void PressSave(int library) {
        Command(GLTestWindow::ID_LIBRARY_SAVE_DOWNTOWN + library, Window->LibrarySaveButtons[library]);
    }
};

TEST_F(MaterialsTabTest, TabIsBuiltDisabledWithEmptyListsUntilLibrariesLoad) {
    OpenWindow();  // no settings.txt: no archives, no libraries
    EXPECT_FALSE(Window->MaterialsTab->isEnabled());
    const char* tabs[3] = {"DOWNTOWN.MAT", "MOTHS.MAT", "MOTHS2.MAT"};
    const char* saves[3] = {"Save", "Save", "Save (may not work correctly)"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Window->LibraryLists[i]->getNumItems(), 0);
        EXPECT_EQ(Window->LibraryLists[i]->getSelector(), FXSelector(GLTestWindow::ID_LIBRARY_LIST_DOWNTOWN + i));
        EXPECT_STREQ(Window->LibrarySaveButtons[i]->getText().text(), saves[i]);
        EXPECT_EQ(Window->LibrarySaveButtons[i]->getSelector(),
                  FXSelector(GLTestWindow::ID_LIBRARY_SAVE_DOWNTOWN + i));
        auto* tab = dynamic_cast<FXTabItem*>(Window->LibraryTabBook->childAtIndex(i * 2));
        ASSERT_NE(tab, nullptr);
        EXPECT_STREQ(tab->getText().text(), tabs[i]);
    }
    const char* labels[18] = {"Name: ",       "SPR File: ",     "Colour: ",       "Unknown: ",     "Unknown1: ",
                              "Unknown2: ",   "Padding?: ",     "AmbientLight: ", "Padding?: ",    "Transparency: ",
                              "Padding?: ",   "AmbientColour: ", "Padding?: ",    "Shinniness: ",  "Padding?: ",
                              "Unknown: ",    "Padding?: ",     "HasTransparency: "};
    for (int row = 0; row < 18; ++row) {
        FXTextField* field = Window->MaterialFields[row];
        ASSERT_NE(field, nullptr) << row;
        auto* label = dynamic_cast<FXLabel*>(field->getParent()->getFirst());
        ASSERT_NE(label, nullptr) << row;
        EXPECT_STREQ(label->getText().text(), labels[row]);
        EXPECT_EQ(field->getSelector(), FXSelector(GLTestWindow::ID_MATERIAL_FIELD));
        EXPECT_EQ(field->getTarget(), Window);
    }
    const int sliderRows[4] = {kAmbientLight, kTransparency, kAmbientColour, kShinniness};
    for (int s = 0; s < 4; ++s) {
        FXSlider* slider = Window->MaterialSliders[s];
        int lo = -1, hi = -1;
        slider->getRange(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 64);
        EXPECT_EQ(slider->getWidth(), 100);
        EXPECT_EQ(slider->getParent(), Window->MaterialFields[sliderRows[s]]->getParent());
    }
    // "..." follows the Colour field.
    auto* pick = dynamic_cast<FXButton*>(Window->MaterialFields[kColour]->getNext());
    ASSERT_NE(pick, nullptr);
    EXPECT_STREQ(pick->getText().text(), "...");
    EXPECT_EQ(pick->getSelector(), FXSelector(GLTestWindow::ID_PICK_COLOUR));
}

TEST_F(MaterialsTabTest, LoadingFillsTheListsAndShowsTheFirstDowntownRecord) {
    Start();
    const std::vector<std::vector<MatMaterial>> libraries = {DowntownRecords(), MothsRecords(), Moths2Records()};
    for (int i = 0; i < 3; ++i) {
        FXList* list = Window->LibraryLists[i];
        ASSERT_EQ(list->getNumItems(), int(libraries[i].size()));
        for (int r = 0; r < list->getNumItems(); ++r) {
            EXPECT_EQ(std::string(list->getItemText(r).text()), libraries[i][r].NameText());
        }
        EXPECT_EQ(list->getCurrentItem(), 0);
        EXPECT_TRUE(list->isItemSelected(0));
    }
    EXPECT_EQ(Field(kName), "BLACK          ");  // names are held padded to 15 characters
    EXPECT_EQ(Field(kSpr), "");
    EXPECT_EQ(Field(kColour), "0");
    EXPECT_EQ(Field(kUnknown1), "1000");
    EXPECT_EQ(Field(kAmbientLight), "30");
    EXPECT_EQ(Window->MaterialSliders[kAmbientLightSlider]->getValue(), 30);

    // On its page, all eighteen rows fit the 800 x 600 window, the first one too.
    Window->TabBook->setCurrent(2, true);
    Refresh();
    FXWindow* editor = Window->MaterialFields[kName]->getParent()->getParent();
    for (int row = 0; row < 18; ++row) {
        FXWindow* line = Window->MaterialFields[row]->getParent();
        EXPECT_GE(line->getY(), 0) << row;
        EXPECT_LE(line->getY() + line->getHeight(), editor->getHeight()) << row;
        EXPECT_GE(line->getHeight(), Window->MaterialFields[row]->getDefaultHeight()) << row;
    }
}

TEST_F(MaterialsTabTest, ClickingRecordsAndSwitchingTabsShowsTheCurrentRecord) {
    Start();
    ClickRecord(0, 2);
    EXPECT_EQ(Field(kName), "GLASS          ");
    EXPECT_EQ(Field(kSpr), "GLASS.SPR");
    EXPECT_EQ(Field(kColour), "40");
    EXPECT_EQ(Field(kHasTransparency), "1");
    EXPECT_TRUE(Window->LibraryLists[0]->isItemSelected(2));
    EXPECT_FALSE(Window->LibraryLists[0]->isItemSelected(0));

    SwitchTab(1);
    EXPECT_EQ(Field(kName), "HULL           ");
    EXPECT_EQ(Field(kSpr), "HULL.SPR");
    ClickRecord(1, 1);
    EXPECT_EQ(Field(kName), "WING           ");
    SwitchTab(2);
    EXPECT_EQ(Field(kName), "ENGINE         ");
    SwitchTab(0);
    EXPECT_EQ(Field(kName), "GLASS          ");  // the tab's list kept its current item

    // A store now writes to the record shown.
    Field(kUnknown2, "77", true);
    EXPECT_EQ(Record(0, 2).Unknown2, 77);
    EXPECT_EQ(Record(1, 1).Unknown2, 0);
}

TEST_F(MaterialsTabTest, SwitchingToAnEmptyLibraryLeavesTheEditorAsItWas) {
    StartWith(DowntownRecords(), MothsRecords(), {});
    EXPECT_EQ(Window->LibraryLists[2]->getNumItems(), 0);
    SwitchTab(2);
    EXPECT_EQ(Field(kName), "BLACK          ");
    Field(kColour, "5", true);  // no current record: nothing is stored anywhere
    EXPECT_EQ(Record(0, 0).Colour, 0);
}

TEST_F(MaterialsTabTest, NumbersAreReadAsTypedAndCutToTheFieldsWidth) {
    Start();
    struct Case {
        int Row;
        const char* Text;
        unsigned Stored;
    };
    const Case cases[] = {
        {kColour, "300", 44},          {kUnknown1, "65537", 1},     {kUnknown2, " -1", 65535},
        {kUnknown, "abc", 0},          {kHasTransparency, "7xyz", 7}, {kPadding1, "+258", 2},
        {kShinniness, "64", 64},       {kUnknown3, "255", 255},
    };
    for (const Case& c : cases) {
        Field(c.Row, c.Text, true);
        MatMaterial& r = Record(0, 0);
        unsigned stored = c.Row == kColour ? r.Colour : c.Row == kUnknown1 ? r.Unknown1 : c.Row == kUnknown2 ? r.Unknown2
                        : c.Row == kUnknown ? r.Unknown : c.Row == kHasTransparency ? r.HasTransparency
                        : c.Row == kPadding1 ? r.Padding1 : c.Row == kShinniness ? r.Shinniness : r.Unknown3;
        EXPECT_EQ(stored, c.Stored) << "\"" << c.Text << "\"";
        EXPECT_EQ(Field(c.Row), c.Text);  // the field keeps what was typed
    }
    Field(kSpr, "ROCKFACE12.SPRX", true);  // 12 characters at most
    EXPECT_STREQ(Record(0, 0).SPRFile, "ROCKFACE12.S");
    EXPECT_EQ(Record(0, 0).SPRFile[12], '\0');
}

TEST_F(MaterialsTabTest, ShinninessAboveTheSliderRangeTurnsTo64OnceASliderMoves) {
    Start();
    ClickRecord(0, 2);
    EXPECT_EQ(Field(kShinniness), "100");
    EXPECT_EQ(Window->MaterialSliders[kShinninessSlider]->getValue(), 64);

    MoveSlider(kAmbientLightSlider, 10);
    EXPECT_EQ(Field(kAmbientLight), "10");
    EXPECT_EQ(Field(kShinniness), "64");
    EXPECT_EQ(Record(0, 2).Shinniness, 100);  // the record changes only with the next store
    EXPECT_EQ(Record(0, 2).AmbientLight, 5);

    Field(kName, FieldText(Window->MaterialFields[kName]), true);  // Enter in the unchanged name
    EXPECT_EQ(Record(0, 2).Shinniness, 64);
    EXPECT_EQ(Record(0, 2).AmbientLight, 10);
}

TEST_F(MaterialsTabTest, SliderChangesAreLostWhenAnotherRecordIsShown) {
    Start();
    ClickRecord(0, 1);
    MoveSlider(kTransparencySlider, 50);
    EXPECT_EQ(Field(kTransparency), "50");
    ClickRecord(0, 0);
    ClickRecord(0, 1);
    EXPECT_EQ(Field(kTransparency), "20");
    EXPECT_EQ(Window->MaterialSliders[kTransparencySlider]->getValue(), 20);
    EXPECT_EQ(Record(0, 1).Transparency, 20);
}

TEST_F(MaterialsTabTest, RenameStoresTheNameAndDiscardsTheOtherEdits) {
    Start();
    ClickRecord(0, 1);
    MoveSlider(kTransparencySlider, 50);
    Field(kUnknown, "9");  // typed, no Enter
    Field(kName, "STEEL", true);

    // Padded to 15 as the library's other names are (with spaces), so models naming it find it.
    EXPECT_EQ(std::string(Record(0, 1).Name, 16), std::string("STEEL          \0", 16));
    EXPECT_STREQ(Window->LibraryLists[0]->getItemText(1).text(), "STEEL          ");
    // The renamed record is current and highlighted, the one the editor shows.
    EXPECT_EQ(Window->LibraryLists[0]->getCurrentItem(), 1);
    EXPECT_TRUE(Window->LibraryLists[0]->isItemSelected(1));
    EXPECT_FALSE(Window->LibraryLists[0]->isItemSelected(0));
    EXPECT_TRUE(Window->LibraryModified[0]);
    EXPECT_EQ(Field(kName), "STEEL          ");
    EXPECT_EQ(Field(kTransparency), "20");
    EXPECT_EQ(Field(kUnknown), "3");
    EXPECT_EQ(Record(0, 1).Transparency, 20);
    EXPECT_EQ(Record(0, 1).Unknown, 3);

    // The next store writes to the renamed record, still the current one.
    Field(kColour, "13", true);
    EXPECT_EQ(Record(0, 1).Colour, 13);
    EXPECT_EQ(Record(0, 0).Colour, 0);
}

TEST_F(MaterialsTabTest, LongNamesKeepFifteenCharactersAndCaseOnlyChangesStoreNoName) {
    Start();
    ClickRecord(0, 1);
    Field(kName, "ABCDEFGHIJKLMNOP", true);
    EXPECT_EQ(std::string(Record(0, 1).Name, 16), std::string("ABCDEFGHIJKLMNO\0", 16));
    EXPECT_STREQ(Window->LibraryLists[0]->getItemText(1).text(), "ABCDEFGHIJKLMNO");

    ClickRecord(0, 0);
    Field(kColour, "77");                          // typed, no Enter
    Field(kName, "black          ", true);        // only the letter case differs
    EXPECT_STREQ(Record(0, 0).Name, "BLACK          ");
    EXPECT_STREQ(Window->LibraryLists[0]->getItemText(0).text(), "BLACK          ");
    EXPECT_EQ(Record(0, 0).Colour, 77);  // the other fields were stored
}

TEST_F(MaterialsTabTest, PickColourStoresTheChosenColourWithTheWholeRecord) {
    Start();
    ClickRecord(0, 1);  // GREY, colour 12
    Field(kUnknown, "6");  // typed, no Enter: stored together with the colour
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto* dialog = dynamic_cast<ColourSelectorDialog*>(&box);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return 0;
        EXPECT_STREQ(dialog->getTitle().text(), "Select Colour");
        EXPECT_EQ(dialog->Selected, 12);
        // Colour 12 is highlighted: the white border around its cell at (218, 2).
        EXPECT_EQ(dialog->Image->getPixel(217, 1), FXRGB(255, 255, 255));
        EXPECT_EQ(dialog->Image->getPixel(1, 1), FXRGB(0, 0, 0));
        FXEvent event;
        event.type = SEL_LEFTBUTTONPRESS;
        event.win_x = 146;  // column 8
        event.win_y = 218;  // row 12
        dialog->handle(dialog->ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
        EXPECT_EQ(dialog->Selected, 200);
        dialog->handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    Command(GLTestWindow::ID_PICK_COLOUR);
    EXPECT_EQ(ModalRuns, 1);
    EXPECT_EQ(Field(kColour), "200");
    EXPECT_EQ(Record(0, 1).Colour, 200);
    EXPECT_EQ(Record(0, 1).Unknown, 6);
}

TEST_F(MaterialsTabTest, CancelledColourSelectorChangesNothing) {
    Start();
    ClickRecord(0, 1);
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        FXEvent event;
        event.win_x = 20;
        event.win_y = 2;
        dialog.handle(dialog.ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
        EXPECT_EQ(dialog.Selected, 1);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 0;
    });
    Command(GLTestWindow::ID_PICK_COLOUR);
    EXPECT_EQ(Field(kColour), "12");
    EXPECT_EQ(Record(0, 1).Colour, 12);
}

TEST_F(MaterialsTabTest, ColourOutsideThePaletteComesBackAsTypedAndIsStoredCut) {
    Start();
    Field(kColour, "300");
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        EXPECT_EQ(dialog.Selected, 300);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    Command(GLTestWindow::ID_PICK_COLOUR);
    EXPECT_EQ(Field(kColour), "300");
    EXPECT_EQ(Record(0, 0).Colour, 44);
}

TEST_F(MaterialsTabTest, SaveButtonsWriteTheirLibraryIntoTheWorkingDirectory) {
    Start();
    SwitchTab(2);
    Field(kColour, "99", true);
    PressSave(2);  // "Save (may not work correctly)"
    EXPECT_TRUE(Messages.empty());
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(Path("MOTHS2.MAT"), bytes));
    EXPECT_EQ(bytes, Window->Resources.Moths2Library.SaveToBytes());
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

TEST_F(MaterialsTabTest, FailedSaveTellsTheUserAndLeavesEverythingIntact) {
    Start();
    Field(kColour, "21", true);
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
    EXPECT_EQ(Field(kColour), "21");
}

TEST_F(MaterialsTabTest, ReloadingShowsTheCurrentRecordOfTheCurrentTab) {
    Start();
    SwitchTab(1);
    ClickRecord(1, 1);
    // A loose MOTHS.MAT in the working directory takes precedence over the archive at the reload.
    WriteFile("MOTHS.MAT", BuildMatCompact({Material("ROTOR", 50), Material("TAIL", 51)}));
    ChooseFile(Path("HardUp.RES"));
    Command(GLTestWindow::ID_SET_HARDUP_RES, Window->SetHardUpButton);

    EXPECT_EQ(Window->LibraryTabBook->getCurrent(), 1);
    EXPECT_STREQ(Window->LibraryLists[1]->getItemText(0).text(), "ROTOR          ");
    EXPECT_EQ(Window->LibraryLists[1]->getCurrentItem(), 0);
    EXPECT_EQ(Field(kName), "ROTOR          ");
    EXPECT_EQ(Field(kColour), "50");

    Field(kUnknown3, "4", true);
    EXPECT_EQ(Record(1, 0).Unknown3, 4);
    EXPECT_EQ(Record(0, 0).Unknown3, 0);
}

TEST_F(MaterialsTabTest, SavedLibraryIsTheOneLoadedAtTheNextStart) {
    Start();
    ClickRecord(0, 1);
    Field(kName, "IRON", true);
    Field(kColour, "99");
    MoveSlider(kTransparencySlider, 33);
    Field(kPadding4, "8", true);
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
    ASSERT_TRUE(Window->MaterialsTab->isEnabled());
    EXPECT_STREQ(Window->LibraryLists[0]->getItemText(1).text(), "IRON           ");
    MatMaterial& iron = Record(0, 1);
    EXPECT_STREQ(iron.Name, "IRON           ");
    EXPECT_EQ(iron.Colour, 99);
    EXPECT_EQ(iron.Transparency, 33);
    EXPECT_EQ(iron.Padding4, 8);
    EXPECT_EQ(iron.Unknown, 3);
    EXPECT_EQ(Window->Resources.MothsLibrary.NumRecords, 2);  // the other libraries still from the archive
}

}  // namespace moldrake::testing
