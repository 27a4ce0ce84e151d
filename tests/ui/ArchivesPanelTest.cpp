// The "Archives" page on the demo set: the list in the loader's order and its filter, the preview
// of each kind, a model opened from inside an archive, pending changes undone and written, and
// what survives a restart.
#include <filesystem>
#include <functional>

#include "common/Checked.h"
#include "common/FileSizeLimit.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/Platform.h"
#include "demo/DemoData.h"
#include "resources/MatLibrary.h"
#include "resources/SprImage.h"
#include "ui/AddToArchiveDialog.h"
#include "ui/ArchivesPanel.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {

namespace {

class ArchivesPanelTest : public DemoWindowTest {
protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES"), HardWarBefore));
        ShowPage();
    }

    ArchivesPanel* Tab() { return Window->Archives(); }
    void ShowPage() {
        Window->TabBook()->setCurrent(Window->TabBook()->indexOfChild(Tab()) / 2);
        Refresh();
    }
    // The list's item of that name lying in `where`; -1 when it is not shown.
    int Item(const std::string& name, ListingSource where) {
        const std::vector<ListingRow>& rows = Tab()->ShownRows();
        for (int i = 0; i < Tab()->List()->getNumItems(); ++i) {
            const size_t row = size_t(reinterpret_cast<FXival>(Tab()->List()->getItemData(i)));
            if (rows.at(row).Name == name && rows.at(row).Where == where) return i;
        }
        return -1;
    }
    // Selects the item as a click does: the list tells the page.
    void Select(const std::string& name, ListingSource where) {
        const int item = Item(name, where);
        ASSERT_GE(item, 0) << name;
        Tab()->List()->setCurrentItem(item);
        Tab()->List()->killSelection();
        Tab()->List()->selectItem(item);
        SendTo(Tab()->List()->getTarget(), Tab()->List(), SEL_COMMAND, Tab()->List()->getSelector(),
               reinterpret_cast<void*>(FXival(item)));
        Refresh();
    }
    std::string ItemText(const std::string& name, ListingSource where) {
        const int item = Item(name, where);
        return item < 0 ? std::string() : Tab()->List()->getItemText(item).text();
    }
    std::string Title() { return Window->getTitle().text(); }
    int NotWhite(const RgbPicture& picture) {
        int count = 0;
        for (size_t i = 0; i + 2 < picture.Rgb.size(); i += 3)
            count += picture.Rgb[i] < 240 || picture.Rgb[i + 1] < 240 || picture.Rgb[i + 2] < 240;
        return count;
    }
    // What the 3d view shows of the model now, framed by Home.
    CanvasImage DrawnModel() {
        Window->TabBook()->setCurrent(0);
        Refresh();
        View()->FrameModel();
        return Draw(true);
    }
    // An SPR of 8 x 8 in two colours of the game palette.
    static Bytes SmallSpr() {
        Bytes pixels(64);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 2 ? 40 : 200);
        return EncodeSpr(8, 8, pixels);
    }

    // The files of the working folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(WorkDir)) names.push_back(PathText(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    Bytes HardWarBefore;
};

// The target of a key in the window's table: the button whose underlined letter it is.
struct LabelKey : FXLabel {
    static FXHotKey Of(const FXLabel* label) { return label->*(&LabelKey::hotkey); }
};

}  // namespace

TEST_F(ArchivesPanelTest, TheListFollowsTheLoaderAndTheFilterNarrowsIt) {
    EXPECT_STREQ(Tab()->TabItem()->getText().text(), "Archives");
    const int entries = Resources().HardWarRes.NumEntries + Resources().HardUpRes.NumEntries;
    // Every entry and the loose DEMOSHIP.SHP, which shadows HardWar.RES's copy.
    EXPECT_EQ(Tab()->List()->getNumItems(), entries + 1);
    EXPECT_EQ(Tab()->List()->getNumHeaders(), 4);
    EXPECT_STREQ(Tab()->List()->getHeaderText(3).text(), "From");
    EXPECT_EQ(ItemText("CHECKER.SPR", ListingSource::HardWarRes).rfind("CHECKER.SPR\tSPR texture\t", 0), 0u);
    EXPECT_EQ(ItemText("DEMOSHIP.SHP", ListingSource::WorkingFolder).substr(ItemText("DEMOSHIP.SHP",
                                                                                      ListingSource::WorkingFolder)
                                                                                 .rfind('\t') + 1),
              "working folder");
    const std::string shadowed = ItemText("DEMOSHIP.SHP", ListingSource::HardWarRes);
    EXPECT_NE(shadowed.find("\tHardWar.RES (shadowed by working folder)"), std::string::npos) << shadowed;
    EXPECT_NE(ItemText("GRILLE.SPR", ListingSource::HardUpRes).find("\tHardUp.RES"), std::string::npos);

    Type(Tab()->FilterField(), "spr");
    EXPECT_EQ(Tab()->List()->getNumItems(), 5);  // CHECKER, STRIPES, GRADIENT, GRILLE, ARROW
    Type(Tab()->FilterField(), "HardUp");
    EXPECT_EQ(Tab()->List()->getNumItems(), Resources().HardUpRes.NumEntries);
    Type(Tab()->FilterField(), "nothing like it");
    EXPECT_EQ(Tab()->List()->getNumItems(), 0);
    Type(Tab()->FilterField(), "");
    EXPECT_EQ(Tab()->List()->getNumItems(), entries + 1);
}

TEST_F(ArchivesPanelTest, EachKindIsPreviewed) {
    // A model: drawn by the renderer, upright and framed.
    Select("DEMOSHIP.SHP", ListingSource::HardWarRes);
    ASSERT_EQ(Tab()->Previewed(), ArchivesPanel::Preview::Model) << Tab()->PreviewCaption()->getText().text();
    const RgbPicture& model = Tab()->PreviewPicture();
    EXPECT_EQ(model.Width, std::max(Tab()->PreviewImageView()->getWidth(), 160));
    EXPECT_GT(NotWhite(model), model.Width * model.Height / 20) << "the model fills a good part of the preview";
    EXPECT_NE(std::string(Tab()->PreviewCaption()->getText().text()).find("surfaces"), std::string::npos);
    // The image shown is the picture drawn.
    FXImage* shown = Tab()->PreviewImageView()->getImage();
    ASSERT_NE(shown, nullptr);
    const uint8_t* centre = model.At(model.Width / 2, model.Height / 2);
    EXPECT_EQ(shown->getPixel(model.Width / 2, model.Height / 2), FXRGB(centre[0], centre[1], centre[2]));

    // A texture in the game palette: its pixels in the palette's colours, the palette beside it.
    Select("CHECKER.SPR", ListingSource::HardWarRes);
    ASSERT_EQ(Tab()->Previewed(), ArchivesPanel::Preview::Texture);
    SprImage checker;
    ASSERT_TRUE(Resources().LoadSprImage("CHECKER.SPR", checker, test::Checked()));
    uint8_t rgb[3];
    ASSERT_TRUE(Resources().GamePalette.Colour(checker.Pixels[0], rgb));
    const RgbPicture& texture = Tab()->PreviewPicture();
    EXPECT_GT(texture.Width, checker.Width) << "the palette beside the picture";
    EXPECT_EQ(texture.At(0, 0)[0], rgb[0] << 2);
    EXPECT_EQ(texture.At(0, 0)[1], rgb[1] << 2);
    EXPECT_EQ(texture.At(0, 0)[2], rgb[2] << 2);
    EXPECT_NE(std::string(Tab()->PreviewCaption()->getText().text()).find("the game palette"), std::string::npos);

    // A texture with an alpha plane: solid where the plane is 255, over the checkerboard elsewhere.
    Select("GRILLE.SPR", ListingSource::HardUpRes);
    ASSERT_EQ(Tab()->Previewed(), ArchivesPanel::Preview::Texture);
    SprImage grille;
    ASSERT_TRUE(Resources().LoadSprImage("GRILLE.SPR", grille, test::Checked()));
    ASSERT_TRUE(grille.HasAlpha());
    const RgbPicture& alpha = Tab()->PreviewPicture();
    const int scale = alpha.Height / grille.Height;
    ASSERT_GE(scale, 1);
    int solid = 0, faint = 0;
    for (int i = 0; i < grille.Width * grille.Height; ++i) {
        const int x = i % grille.Width, y = i / grille.Width;
        ASSERT_TRUE(TexturePalette(grille, Resources().GamePalette).Colour(grille.Pixels[size_t(i)], rgb));
        const uint8_t* at = alpha.At(x * scale, y * scale);
        if (grille.Alpha[size_t(i)] == 255) {
            solid += at[0] == rgb[0] << 2;
        } else {
            // Blended with the light square of the checkerboard at the picture's corner.
            const int under = ((x * scale / 8 + y * scale / 8) % 2) ? 153 : 204;
            const int a = grille.Alpha[size_t(i)];
            faint += std::abs(int(at[0]) - ((rgb[0] << 2) * a + under * (255 - a) + 127) / 255) <= 1;
        }
    }
    EXPECT_GT(solid, 0);
    EXPECT_GT(faint, 0);
    EXPECT_EQ(solid + faint, grille.Width * grille.Height);

    // A library: its records' names.
    Select("MOTHS.MAT", ListingSource::HardWarRes);
    ASSERT_EQ(Tab()->Previewed(), ArchivesPanel::Preview::Library);
    const MatLibrary& moths = Resources().MothsLibrary;
    ASSERT_EQ(Tab()->PreviewNames()->getNumItems(), int(moths.NumRecords));
    EXPECT_EQ(std::string(Tab()->PreviewNames()->getItemText(0).text()).rfind(TrimName(moths.Records[0].NameText()), 0),
              0u);
    EXPECT_NE(std::string(Tab()->PreviewCaption()->getText().text()).find(std::to_string(moths.NumRecords) + " records"),
              std::string::npos);

    // A palette: its colours in a grid of 16 a row.
    Select("HARDWAR.PAL", ListingSource::HardWarRes);
    ASSERT_EQ(Tab()->Previewed(), ArchivesPanel::Preview::Palette);
    const RgbPicture& palette = Tab()->PreviewPicture();
    const int cell = (palette.Width - 1) / 16 - 1;
    for (int i : {0, 17, 255}) {
        ASSERT_TRUE(Resources().GamePalette.Colour(i, rgb));
        const uint8_t* at = palette.At(1 + (i % 16) * (cell + 1) + cell / 2, 1 + (i / 16) * (cell + 1) + cell / 2);
        EXPECT_EQ(at[0], rgb[0] << 2) << i;
        EXPECT_EQ(at[1], rgb[1] << 2) << i;
        EXPECT_EQ(at[2], rgb[2] << 2) << i;
    }
}

TEST_F(ArchivesPanelTest, AModelOpenedFromTheArchiveShowsAsTheSameModelFromItsFile) {
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOSHIP.SHP")));
    const Bytes fromFile = ModelBytes();
    const CanvasImage drawnFromFile = DrawnModel();

    ShowPage();
    Select("DEMOSHIP.SHP", ListingSource::HardWarRes);
    EXPECT_TRUE(Tab()->OpenButton()->isEnabled());
    Press(Tab()->OpenButton());
    EXPECT_EQ(Title(), "Moldrake v0.04 - HardWar.RES: DEMOSHIP.SHP");
    EXPECT_TRUE(Doc().ModelPath().empty()) << "nothing was extracted";
    EXPECT_EQ(ModelBytes(), fromFile);
    const CanvasImage drawnFromArchive = DrawnModel();
    ASSERT_EQ(drawnFromArchive.Pixels.size(), drawnFromFile.Pixels.size());
    EXPECT_TRUE(drawnFromArchive.Pixels == drawnFromFile.Pixels) << "the same pixels";
    EXPECT_GT(NotWhite(RgbPicture{drawnFromArchive.Width, drawnFromArchive.Height, drawnFromArchive.Pixels}), 2000);

    // Saving asks for a file and never writes into the archive.
    ChooseFile(Path("copy.shp"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(Title(), "Moldrake v0.04 - copy.shp");
    Bytes archive;
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES"), archive));
    EXPECT_EQ(archive, HardWarBefore);
    EXPECT_FALSE(std::filesystem::exists(Path("HardWar.RES.orig")));
}

TEST_F(ArchivesPanelTest, AReplacedEntryIsUndoneUntilSavedAndSurvivesARestart) {
    const Bytes replacement = SmallSpr();
    std::filesystem::create_directories(Path("other"));
    WriteFile("other/checker.spr", replacement);

    Select("CHECKER.SPR", ListingSource::HardWarRes);
    ChooseFile(Path("other/checker.spr"));
    Press(Tab()->AddButton());
    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Add or Replace in HardWar.RES");
    EXPECT_NE(ItemText("CHECKER.SPR", ListingSource::HardWarRes).find("HardWar.RES (replaced, not saved)"),
              std::string::npos);
    EXPECT_STREQ(Tab()->TabItem()->getText().text(), "Archives *");
    EXPECT_NE(Title().find(" - HardWar.RES *"), std::string::npos) << Title();
    EXPECT_EQ(Tab()->PreviewCaption()->getText().text(), std::string("CHECKER.SPR: 8 x 8, the game palette, no alpha plane"));

    // Undone and redone through the window's history.
    Refresh();
    EXPECT_TRUE(Button(GLTestWindow::ID_UNDO)->isEnabled());
    Command(GLTestWindow::ID_UNDO);
    EXPECT_NE(ItemText("CHECKER.SPR", ListingSource::HardWarRes).find("\tHardWar.RES"), std::string::npos);
    EXPECT_EQ(ItemText("CHECKER.SPR", ListingSource::HardWarRes).find("replaced"), std::string::npos);
    EXPECT_STREQ(Tab()->TabItem()->getText().text(), "Archives");
    EXPECT_EQ(Title().find("HardWar.RES"), std::string::npos) << Title();
    Command(GLTestWindow::ID_REDO);
    EXPECT_NE(ItemText("CHECKER.SPR", ListingSource::HardWarRes).find("replaced"), std::string::npos);

    // Written: the original kept, the changes no longer undoable, the marks gone.
    Refresh();
    EXPECT_TRUE(Tab()->SaveButton()->isEnabled());
    Press(Tab()->SaveButton());
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    Bytes orig;
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES.orig"), orig));
    EXPECT_EQ(orig, HardWarBefore);
    EXPECT_STREQ(Tab()->TabItem()->getText().text(), "Archives");
    EXPECT_EQ(Title().find("HardWar.RES"), std::string::npos) << Title();
    EXPECT_FALSE(Doc().CanUndo());
    EXPECT_NE(std::string(Window->StatusMessageLabel()->getText().text()).find("HardWar.RES.orig"), std::string::npos);

    // A new window reads the archive again: the entry holds the new bytes.
    CloseWindow();
    OpenWindow();
    ShowPage();
    Bytes loaded;
    ASSERT_TRUE(Resources().LoadResource("CHECKER.SPR", loaded, test::Checked()));
    EXPECT_EQ(loaded, replacement);
    EXPECT_NE(ItemText("CHECKER.SPR", ListingSource::HardWarRes).find("\t" + std::to_string(replacement.size()) + "\t"),
              std::string::npos);
    EXPECT_EQ(ItemText("CHECKER.SPR", ListingSource::HardWarRes).find("replaced"), std::string::npos);
    Select("CHECKER.SPR", ListingSource::HardWarRes);
    EXPECT_EQ(Tab()->Previewed(), ArchivesPanel::Preview::Texture);
    EXPECT_TRUE(std::filesystem::exists(Path("HardWar.RES.orig")));
}

TEST_F(ArchivesPanelTest, RemoveAsksExtractWritesAndBadNamesAreRefused) {
    // Remove asks first; "no" changes nothing.
    Select("ARROW.SPR", ListingSource::HardUpRes);
    Refresh();
    EXPECT_TRUE(Tab()->RemoveButton()->isEnabled());
    Press(Tab()->RemoveButton());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].rfind("Remove: Remove ARROW.SPR from HardUp.RES?", 0), 0u) << Questions[0];
    EXPECT_FALSE(Doc().IsModified(DocumentFile::HardUpRes));
    Answer(true);
    Press(Tab()->RemoveButton());
    EXPECT_NE(ItemText("ARROW.SPR", ListingSource::HardUpRes).find("HardUp.RES (removed, not saved)"),
              std::string::npos);
    Refresh();
    EXPECT_FALSE(Tab()->RemoveButton()->isEnabled()) << "already removed";

    // Extract writes the entry's bytes; never over an archive the window has open.
    Select("GRILLE.SPR", ListingSource::HardUpRes);
    ChooseFile(Path("grille-copy.spr"));
    Press(Tab()->ExtractButton());
    EXPECT_EQ(FileDialogs.back().Preselect, "GRILLE.SPR");
    Bytes extracted, entry;
    ASSERT_TRUE(ReadWholeFile(Path("grille-copy.spr"), extracted));
    ASSERT_TRUE(Resources().LoadResource("GRILLE.SPR", entry, test::Checked()));
    EXPECT_EQ(extracted, entry);
    ChooseFile(Path("HardUp.RES"));
    Press(Tab()->ExtractButton());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("which the window has open"), std::string::npos) << Messages[0];

    // A file whose name is no 8.3 name is refused, saying why.
    WriteFile("a-long-name.spr", SmallSpr());
    ChooseFile(Path("a-long-name.spr"));
    Press(Tab()->AddButton());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("A-LONG-NAME.SPR"), std::string::npos) << Messages[1];
    EXPECT_NE(Messages[1].find("8 characters"), std::string::npos) << Messages[1];
    EXPECT_EQ(Doc().ArchiveChanges(1).size(), 1u);

    // Leaving, or choosing another HardUp.RES, asks before the pending removal is dropped.
    AnswerUnsaved(kUnsavedCancel);  // asked before the file is chosen
    Command(GLTestWindow::ID_SET_HARDUP_RES, Button(GLTestWindow::ID_SET_HARDUP_RES));
    ASSERT_EQ(Questions.size(), 3u);
    EXPECT_NE(Questions[2].find("HardUp.RES"), std::string::npos) << Questions[2];
    EXPECT_EQ(Doc().ArchiveChanges(1).size(), 1u) << "cancelled";
    AnswerUnsaved(kUnsavedCancel);
    Command(GLTestWindow::ID_EXIT, Button(GLTestWindow::ID_EXIT));
    ASSERT_EQ(Questions.size(), 4u);
    EXPECT_NE(Questions[3].find("HardUp.RES"), std::string::npos) << Questions[3];
    // Undo takes the removal back.
    Command(GLTestWindow::ID_UNDO);
    EXPECT_FALSE(Doc().IsModified(DocumentFile::HardUpRes));
    EXPECT_EQ(ItemText("ARROW.SPR", ListingSource::HardUpRes).find("removed"), std::string::npos);
}

TEST_F(ArchivesPanelTest, AFailedWriteLeavesTheArchiveAsItWasAndTheAdditionWaiting) {
    // A new entry: added to HardWar.RES (the default), undone and done again before any write.
    std::filesystem::create_directories(Path("other"));
    WriteFile("other/newtex.spr", SmallSpr());
    ChooseFile(Path("other/newtex.spr"));
    Press(Tab()->AddButton());
    EXPECT_NE(ItemText("NEWTEX.SPR", ListingSource::HardWarRes).find("HardWar.RES (added, not saved)"),
              std::string::npos);
    Command(GLTestWindow::ID_UNDO);
    EXPECT_EQ(Item("NEWTEX.SPR", ListingSource::HardWarRes), -1);
    EXPECT_FALSE(Doc().IsModified(DocumentFile::HardWarRes));
    Command(GLTestWindow::ID_REDO);
    ASSERT_GE(Item("NEWTEX.SPR", ListingSource::HardWarRes), 0);

    // A full disk half-way through the new archive: the old one stays, no original is kept, nothing
    // is left beside it, and the user is told.
    const std::vector<std::string> before = Files();
    {
        test::FileSizeLimit full(HardWarBefore.size() / 2);
        MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
        Refresh();
        Press(Tab()->SaveButton());
    }
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Save Archives: HardWar.RES (", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("was not written"), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("still waiting"), std::string::npos) << Messages[0];
    Bytes archive;
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES"), archive));
    EXPECT_EQ(archive, HardWarBefore);
    EXPECT_EQ(Files(), before);
    EXPECT_STREQ(Window->StatusMessageLabel()->getText().text(), "Could not save HardWar.RES");
    // Still pending and still undoable; written once there is room.
    EXPECT_NE(ItemText("NEWTEX.SPR", ListingSource::HardWarRes).find("added, not saved"), std::string::npos);
    EXPECT_TRUE(Doc().CanUndo());
    EXPECT_STREQ(Tab()->TabItem()->getText().text(), "Archives *");
    Press(Tab()->SaveButton());
    EXPECT_EQ(Messages.size(), 1u);
    Bytes written;
    ASSERT_TRUE(Resources().LoadResource("NEWTEX.SPR", written, test::Checked()));
    EXPECT_EQ(written, SmallSpr());
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES.orig"), archive));
    EXPECT_EQ(archive, HardWarBefore);
}

TEST_F(ArchivesPanelTest, TheButtonsKeysActOnTheirPageAndLeaveTheOtherPagesTheirs) {
    // Alt+O ("Open") is also File Information's "Remove" (of a material table entry), and Alt+R
    // ("Remove") its "Replace".
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOSHIP.SHP")));
    const int materials = Model().NumMaterials;
    ASSERT_GT(materials, 1);
    auto press = [&](const FXButton* button) {
        const FXHotKey hotkey = LabelKey::Of(button);
        ASSERT_NE(hotkey, 0u) << button->getText().text();
        FXEvent key;
        key.code = FXint(hotkey & 0xffff);
        key.state = FXuint(hotkey >> 16);
        Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
        Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYRELEASE, 0), &key);
        Refresh();
    };

    // The Archives page in front: its buttons.
    ShowPage();
    Select("ARROW.SPR", ListingSource::HardUpRes);
    press(Tab()->RemoveButton());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].rfind("Remove: Remove ARROW.SPR from HardUp.RES?", 0), 0u) << Questions[0];
    EXPECT_EQ(Model().NumMaterials, materials);

    // File Information in front: Alt+O is its "Remove".
    Window->TabBook()->setCurrent(Window->TabBook()->indexOfChild(Info()) / 2);
    Refresh();
    Answer(true);  // the entry is one that surfaces use: the removal asks first
    press(Tab()->OpenButton());
    EXPECT_EQ(Model().NumMaterials, materials - 1);
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[1].rfind("Remove Material:", 0), 0u) << Questions[1];
    EXPECT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP")) << "nothing was opened from the archives";

    // The 3d view in front: neither page's buttons.
    Window->TabBook()->setCurrent(0);
    Refresh();
    press(Tab()->OpenButton());
    press(Tab()->RemoveButton());
    EXPECT_EQ(Model().NumMaterials, materials - 1);
    EXPECT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
}

// "Add to Archive..." on the demo cube: its libraries and textures changed in the working folder go
// back into the archive that holds them, new files into the archive picked, the rest is left out.
TEST_F(ArchivesPanelTest, AddToArchiveWritesTheModelAndTheLooseFilesThatDiffer) {
    CloseWindow();
    const Bytes checker = SmallSpr();
    WriteFile("CHECKER.SPR", checker);  // changed: back into HardWar.RES
    Bytes grille;
    {
        ResArchive hardUp;
        ASSERT_TRUE(hardUp.Open(Path("HardUp.RES"), test::Checked()));
        ASSERT_TRUE(hardUp.ReadEntry(size_t(hardUp.Find(PadResourceName("GRILLE.SPR")) - 1), grille, test::Checked()));
    }
    WriteFile("GRILLE.SPR", grille);  // as HardUp.RES holds it: left out
    // DOWNTOWN.MAT's SIGN now takes a texture of its own, which no archive holds.
    MatLibrary downtown;
    {
        ResArchive hardWar;
        ASSERT_TRUE(hardWar.Open(Path("HardWar.RES"), test::Checked()));
        Bytes bytes;
        ASSERT_TRUE(hardWar.ReadEntry(size_t(hardWar.Find(PadResourceName("DOWNTOWN.MAT")) - 1), bytes, test::Checked()));
        ASSERT_TRUE(downtown.Parse(bytes, test::Checked()));
    }
    ASSERT_GE(downtown.FindByName("SIGN"), 0);
    SetSprFile(downtown.Records[size_t(downtown.FindByName("SIGN"))], "NEWSIGN.SPR");
    const Bytes library = downtown.SaveToBytes();
    WriteFile("DOWNTOWN.MAT", library);
    WriteFile("NEWSIGN.SPR", checker);
    const Bytes hardUpBefore = [&] {
        Bytes bytes;
        ReadWholeFile(Path("HardUp.RES"), bytes);
        return bytes;
    }();
    OpenWindow();
    ShowPage();
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOCUBE.SHP")));
    Refresh();
    ASSERT_TRUE(Tab()->AddToArchiveButton()->isEnabled());

    // Listed and asked; "Cancel" writes nothing.
    std::vector<std::string> listed;
    std::vector<std::string> choices;
    AnswerModal([&](FXDialogBox& dialog) -> FXuint {
        auto* asked = dynamic_cast<AddToArchiveDialog*>(&dialog);
        if (!asked) return 0;
        for (int i = 0; i < asked->Files()->getNumItems(); ++i) listed.push_back(asked->Files()->getItemText(i).text());
        for (int i = 0; asked->NewArchiveBox() && i < asked->NewArchiveBox()->getNumItems(); ++i)
            choices.push_back(asked->NewArchiveBox()->getItemText(i).text());
        EXPECT_EQ(asked->NewArchive(), 0) << "HardWar.RES unless the user picks another";
        EXPECT_EQ(asked->ModelWarning(), nullptr) << "the demo cube has no errors";
        return 0;
    });
    Press(Tab()->AddToArchiveButton());
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "DEMOCUBE.SHP, the model: new, into the archive chosen below",
                          "DOWNTOWN.MAT, material library: replaces the copy in HardWar.RES",
                          "CHECKER.SPR, texture: replaces the copy in HardWar.RES",
                          "NEWSIGN.SPR, texture: new, into the archive chosen below",
                      }));
    EXPECT_EQ(choices, (std::vector<std::string>{"HardWar.RES", "HardUp.RES"}));
    Bytes archive;
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES"), archive));
    EXPECT_EQ(archive, HardWarBefore);
    EXPECT_FALSE(std::filesystem::exists(Path("HardWar.RES.orig")));

    // New files into HardUp.RES this time; the loose files stay (their move is tested on its own).
    AnswerModal([](FXDialogBox& dialog) -> FXuint {
        auto* asked = dynamic_cast<AddToArchiveDialog*>(&dialog);
        if (!asked || !asked->NewArchiveBox() || !asked->MoveLooseButton()) return 0;
        asked->NewArchiveBox()->setCurrentItem(1);
        asked->MoveLooseButton()->setCheck(FALSE);
        return 1;
    });
    Press(Tab()->AddToArchiveButton());
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    EXPECT_EQ(std::string(Window->StatusMessageLabel()->getText().text()),
              "Wrote 4 files into HardWar.RES and HardUp.RES");
    // Each archive as written, read on its own (the loose files would shadow the entries).
    const auto entry = [&](const std::string& res, const std::string& name) {
        ResArchive file;
        Bytes bytes;
        Diagnostics diag;
        const int at = file.Open(Path(res), diag) ? file.Find(PadResourceName(name)) : 0;
        if (at <= 0 || !file.ReadEntry(size_t(at - 1), bytes, diag))
            return Bytes{'-'};
        return bytes;
    };
    EXPECT_EQ(entry("HardWar.RES", "CHECKER.SPR"), checker);
    EXPECT_EQ(entry("HardWar.RES", "DOWNTOWN.MAT"), library);
    EXPECT_EQ(entry("HardUp.RES", "NEWSIGN.SPR"), checker);
    Bytes cube;
    ASSERT_TRUE(ReadWholeFile(Path("DEMOCUBE.SHP"), cube));
    EXPECT_EQ(entry("HardUp.RES", "DEMOCUBE.SHP"), cube) << "the model as its file holds it";
    EXPECT_EQ(entry("HardUp.RES", "GRILLE.SPR"), grille);
    EXPECT_EQ(entry("HardWar.RES", "NEWSIGN.SPR"), Bytes{'-'});
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES.orig"), archive));
    EXPECT_EQ(archive, HardWarBefore);
    ASSERT_TRUE(ReadWholeFile(Path("HardUp.RES.orig"), archive));
    EXPECT_EQ(archive, hardUpBefore);
    // The tab shows the new entries; the archives hold everything now, so a second time writes nothing.
    EXPECT_GE(Item("DEMOCUBE.SHP", ListingSource::HardUpRes), 0);
    Press(Tab()->AddToArchiveButton());
    ASSERT_EQ(Messages.size(), 1u);
    std::replace(Messages[0].begin(), Messages[0].end(), '\n', ' ');  // the message box's lines
    EXPECT_EQ(Messages[0], "Add to Archive: Nothing to write: the archives hold DEMOCUBE.SHP, DOWNTOWN.MAT, "
                           "CHECKER.SPR, GRILLE.SPR, NEWSIGN.SPR as they are.");

    // Refused, saying why, while an archive to write has changes of its own waiting.
    WriteFile("NEWSIGN.SPR", Bytes(checker.size() + 1, 3));
    Select("ARROW.SPR", ListingSource::HardUpRes);
    Answer(true);
    Press(Tab()->RemoveButton());
    AnswerModal([](FXDialogBox&) -> FXuint { return 1; });
    Press(Tab()->AddToArchiveButton());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("HardUp.RES has changes waiting to be written"), std::string::npos) << Messages[1];
    EXPECT_NE(Messages[1].find("The archives are as they were."), std::string::npos) << Messages[1];
    EXPECT_EQ(entry("HardUp.RES", "NEWSIGN.SPR"), checker);
}

// Once "Add to Archive..." has written them, the loose libraries and textures would go on shadowing
// the archives' copies: the question offers (checked) to move those the archives now hold as they
// are into written-to-archive/, and names them.
TEST_F(ArchivesPanelTest, AddToArchiveMovesTheLooseCopiesItWroteOutOfTheWay) {
    CloseWindow();
    Bytes grille;
    {
        ResArchive hardUp;
        ASSERT_TRUE(hardUp.Open(Path("HardUp.RES"), test::Checked()));
        ASSERT_TRUE(hardUp.ReadEntry(size_t(hardUp.Find(PadResourceName("GRILLE.SPR")) - 1), grille, test::Checked()));
    }
    WriteFile("GRILLE.SPR", grille);  // as HardUp.RES holds it
    WriteFile("CHECKER.SPR", SmallSpr());  // changed
    std::filesystem::create_directory(Path("written-to-archive"));
    WriteFile("written-to-archive/GRILLE.SPR", Bytes{1, 2, 3});  // moved there by an earlier add
    OpenWindow();
    ShowPage();
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOCUBE.SHP")));
    Refresh();
    ASSERT_GE(Item("CHECKER.SPR", ListingSource::WorkingFolder), 0);

    // Asked, checked, named; unchecked, the loose files stay where they are.
    std::string offer;
    AnswerModal([&](FXDialogBox& dialog) -> FXuint {
        auto* asked = dynamic_cast<AddToArchiveDialog*>(&dialog);
        if (!asked || !asked->MoveLooseButton()) return 0;
        offer = asked->MoveLooseButton()->getText().text();
        EXPECT_TRUE(asked->MoveLooseCopies()) << "moved unless the user says otherwise";
        asked->MoveLooseButton()->setCheck(FALSE);
        return 1;
    });
    Press(Tab()->AddToArchiveButton());
    EXPECT_NE(offer.find("written-to-archive/"), std::string::npos) << offer;
    EXPECT_NE(offer.find(": CHECKER.SPR, GRILLE.SPR"), std::string::npos) << offer;
    EXPECT_EQ(std::string(Window->StatusMessageLabel()->getText().text()), "Wrote 2 files into HardWar.RES");
    EXPECT_TRUE(std::filesystem::exists(Path("CHECKER.SPR")));

    // The next time (CHECKER.SPR changed again), as the question offers: every loose copy the
    // archives now hold goes, none over a file already there; the model's own file stays.
    const Bytes checker = EncodeSpr(8, 8, Bytes(64, 90));
    WriteFile("CHECKER.SPR", checker);
    AnswerModal([](FXDialogBox&) -> FXuint { return 1; });
    Press(Tab()->AddToArchiveButton());
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    EXPECT_EQ(std::string(Window->StatusMessageLabel()->getText().text()),
              "Wrote 1 file into HardWar.RES; moved CHECKER.SPR, GRILLE.SPR into written-to-archive/");
    EXPECT_FALSE(std::filesystem::exists(Path("CHECKER.SPR")));
    EXPECT_FALSE(std::filesystem::exists(Path("GRILLE.SPR")));
    EXPECT_TRUE(std::filesystem::exists(Path("DEMOCUBE.SHP")));
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(Path("written-to-archive/CHECKER.SPR"), bytes));
    EXPECT_EQ(bytes, checker);
    ASSERT_TRUE(ReadWholeFile(Path("written-to-archive/GRILLE.2.SPR"), bytes));
    EXPECT_EQ(bytes, grille);
    ASSERT_TRUE(ReadWholeFile(Path("written-to-archive/GRILLE.SPR"), bytes));
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    // Nothing shadows the archives' copies now, which the loader finds as they were written.
    EXPECT_LT(Item("CHECKER.SPR", ListingSource::WorkingFolder), 0);
    EXPECT_LT(Item("GRILLE.SPR", ListingSource::WorkingFolder), 0);
    ASSERT_TRUE(Resources().LoadResource("CHECKER.SPR", bytes, test::Checked()));
    EXPECT_EQ(bytes, checker);
}

// A model with errors is warned about in the question, whose default is then "Cancel".
TEST_F(ArchivesPanelTest, AddToArchiveWarnsOfAModelWithErrors) {
    ShpModel bent;
    ASSERT_TRUE(bent.Load(Path("DEMOCUBE.SHP")));
    std::fill(bent.Surfaces[2].Normal, bent.Surfaces[2].Normal + 3, int16_t(0));
    ASSERT_TRUE(bent.Save(Path("BENT.SHP"), test::Checked()));
    ASSERT_TRUE(Window->OpenModelFile(Path("BENT.SHP")));
    ShowPage();
    Refresh();
    std::string warning;
    bool cancelIsDefault = false;
    AnswerModal([&](FXDialogBox& dialog) -> FXuint {
        auto* asked = dynamic_cast<AddToArchiveDialog*>(&dialog);
        if (!asked || !asked->ModelWarning()) return 0;
        warning = asked->ModelWarning()->getText().text();
        std::function<void(FXWindow*)> visit = [&](FXWindow* w) {
            for (FXWindow* child = w->getFirst(); child; child = child->getNext()) {
                auto* button = dynamic_cast<FXButton*>(child);
                if (button && std::string(button->getText().text()) == "Cancel")
                    cancelIsDefault = (button->getButtonStyle() & BUTTON_INITIAL) != 0;
                visit(child);
            }
        };
        visit(asked);
        return 0;
    });
    Press(Tab()->AddToArchiveButton());
    EXPECT_EQ(warning, "Warning: the model has 1 error, 0 warnings: the game would draw it wrong or not load it. "
                       "\"Write\" adds it all the same.");
    EXPECT_TRUE(cancelIsDefault);
    Bytes archive;
    ASSERT_TRUE(ReadWholeFile(Path("HardWar.RES"), archive));
    EXPECT_EQ(archive, HardWarBefore);
}

}  // namespace moldrake::testing
