// What a newcomer met in the window on the demo set: nothing highlighted before a pick, library
// steps kept when another model opens, labels that never widen the window, checked material
// values, the keyboard, the start page and the status line.
#include <fxkeys.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include <filesystem>
#include <map>

#include "common/Names.h"
#include "common/Platform.h"
#include "demo/DemoData.h"
#include "edit/FieldChecks.h"
#include "ui/ArchivesPanel.h"
#include "ui/ColourSelectorDialog.h"
#include "ui/FittedLabel.h"
#include "ui/MaterialSelectorDialog.h"
#include "ui/StartPage.h"
#include "ui/ViewTestFixture.h"
#include "ui/WindowMenus.h"

namespace moldrake::testing {
namespace {

// The underlined letter of a label or a menu caption (the toolkit keeps it protected), read through
// a member pointer named in a derived class.
struct LabelLetter : FXLabel {
    static FXHotKey Of(const FXLabel* label) { return label->*(&LabelLetter::hotkey); }
};
struct CaptionLetter : FXMenuCaption {
    static FXHotKey Of(const FXMenuCaption* caption) { return caption->*(&CaptionLetter::hotkey); }
};

// The key of an Alt+letter, lower case; 0 for none.
FXuint AltLetter(FXHotKey key) {
    if (!key || !((key >> 16) & ALTMASK)) return 0;
    const FXuint code = key & 0xFFFF;
    return code >= KEY_A && code <= KEY_Z ? code - KEY_A + KEY_a : code;
}

// Who answers each Alt+letter where the user is: the underlined letters of the widgets shown (a
// page not in front is hidden, its widgets too), and the Alt keys of the window's table that act
// here (a page's own keys act while it is in front).
void ReachableLetters(FXWindow* widget, std::map<FXuint, std::vector<std::string>>& letters) {
    if (!widget->shown()) return;
    FXuint letter = 0;
    std::string text;
    if (auto* label = dynamic_cast<FXLabel*>(widget)) {
        letter = AltLetter(LabelLetter::Of(label));
        text = label->getText().text();
    } else if (auto* caption = dynamic_cast<FXMenuCaption*>(widget)) {
        letter = AltLetter(CaptionLetter::Of(caption));
        text = caption->getText().text();
    }
    if (letter) letters[letter].push_back(text);
    for (FXWindow* child = widget->getFirst(); child; child = child->getNext()) ReachableLetters(child, letters);
}

class WindowFaultsTest : public ViewTest {
protected:
    // The demo set in the working folder, libraries loaded at start, `model` opened.
    void OpenDemo(const std::string& model = "DEMOSHIP.SHP") {
        CloseWindow();
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
        ASSERT_TRUE(Window->OpenModelFile(Path(model)));
        Refresh();
    }
    ViewSelection Selection() { return View()->CurrentViewParams().Selection; }
    void SetSize(FXint width, FXint height) {
        Window->resize(width, height);
        Refresh();
        LayOut();
    }
    std::string StatusText() { return Window->StatusMessageLabel()->getText().text(); }
};

TEST_F(WindowFaultsTest, NothingIsHighlightedUntilTheUserSelectsASurface) {
    OpenDemo();
    View()->HighlightCheck()->setCheck(TRUE);
    EXPECT_EQ(Selection().Surface, -1);
    EXPECT_EQ(Selection().Vertex, -1);
    EXPECT_EQ(Info()->SelectedSurface(), -1);
    const CanvasImage opened = Draw();
    View()->HighlightCheck()->setCheck(FALSE);
    EXPECT_EQ(Draw().Pixels, opened.Pixels) << "the opened model is drawn without a highlight";

    // Surface 0 chosen on the page: now it is the selection, highlighted.
    View()->HighlightCheck()->setCheck(TRUE);
    Type(Info()->SurfaceIndexField(), "0");
    EXPECT_EQ(Selection().Surface, 0);
    EXPECT_NE(Draw().Pixels, opened.Pixels);
    // Another model opened: no selection again.
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOCUBE.SHP")));
    EXPECT_EQ(Selection().Surface, -1);
    EXPECT_EQ(Info()->ShownSurface(), 0) << "the page still shows the first surface";
}

TEST_F(WindowFaultsTest, OpeningAModelKeepsTheLibrariesStepsUndoable) {
    OpenDemo();
    MatMaterial record = Doc().Library(1).Records.at(0);
    const uint8_t colour = record.Colour;
    record.Colour = uint8_t(colour + 1);
    ASSERT_TRUE(Doc().Apply(LibraryRecordEdit(1, 0, record, "Material values")));
    Type(Info()->BoundsMaxField(0), "4321", true);
    ASSERT_TRUE(Doc().IsModified(DocumentFile::Model));
    AnswerUnsaved(kUnsavedDiscard);
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOCUBE.SHP")));
    Refresh();
    EXPECT_TRUE(Button(GLTestWindow::ID_UNDO)->isEnabled()) << "the library's edit can still be undone";
    EXPECT_NE(std::string(Window->getTitle().text()).find("MOTHS.MAT *"), std::string::npos);
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_EQ(Doc().Library(1).Records.at(0).Colour, colour);
    EXPECT_FALSE(Doc().IsModified(1));
    Refresh();
    EXPECT_FALSE(Button(GLTestWindow::ID_UNDO)->isEnabled()) << "the old model's steps left with it";
}

// A model opened from a folder with a long path, and a long message: the status line cuts them
// ("…" in the middle of the path) and shows them whole as tips; the window keeps its width.
TEST_F(WindowFaultsTest, LongPathsAndMessagesNeverWidenTheWindow) {
    OpenDemo();
    SetSize(800, 600);
    std::string folder = WorkDir;
    while (folder.size() < 190) folder += "/a-folder-with-a-rather-long-name";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(Path("DEMOCUBE.SHP"), folder + "/DEMOCUBE.SHP");
    ASSERT_TRUE(Window->OpenModelFile(folder + "/DEMOCUBE.SHP"));
    Window->ShowStatus("Converted " + std::string(300, 'x') + ": a message much longer than the status line is wide");
    Refresh();
    LayOut();
    EXPECT_EQ(Window->getWidth(), 800);
    EXPECT_LE(Window->getDefaultWidth(), 800);
    auto* path = dynamic_cast<FittedLabel*>(Window->StatusPathLabel());
    ASSERT_NE(path, nullptr);
    const std::string opened = PathText(FsPath(folder + "/DEMOCUBE.SHP").lexically_normal());  // as the window writes it
    EXPECT_EQ(path->getText(), FXString(opened.c_str())) << "the whole text is kept";
    const std::string shown = path->ShownText().text();
    EXPECT_TRUE(path->IsCut());
    EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind(WorkDir.substr(0, 5), 0), 0u) << "the start stays: " << shown;
    EXPECT_NE(shown.find("DEMOCUBE.SHP"), std::string::npos) << "the file name stays: " << shown;
    EXPECT_LE(path->getFont()->getTextWidth(path->ShownText()), path->getWidth());
    auto* message = dynamic_cast<FittedLabel*>(Window->StatusMessageLabel());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsCut());
    // Each tip is the whole text.
    for (FittedLabel* label : {path, message}) {
        FXString tip;
        struct Catcher : FXObject {
            FXString* Into;
            long handle(FXObject*, FXSelector sel, void* data) override {
                if (FXSELTYPE(sel) == SEL_COMMAND) *Into = *static_cast<FXString*>(data);
                return 1;
            }
        } catcher;
        catcher.Into = &tip;
        label->handle(&catcher, FXSEL(SEL_QUERY_TIP, 0), nullptr);
        EXPECT_EQ(tip, label->getText());
    }
}

// A message holds until the next one and fades to "Ready" after ten seconds; with no model the
// line shows no counts; "Save Archives" tells of every archive written.
TEST_F(WindowFaultsTest, TheStatusLineTellsWhatIsTrueNow) {
    EXPECT_EQ(Window->StatusCountsLabel()->getText(), "") << "no model, nothing counted";
    OpenDemo();
    EXPECT_NE(Window->StatusCountsLabel()->getText(), "");
    Window->ShowStatus("Could not save MOTHS.MAT");
    ASSERT_TRUE(App()->hasTimeout(Window, GLTestWindow::ID_STATUS_FADE));
    EXPECT_GT(App()->remainingTimeout(Window, GLTestWindow::ID_STATUS_FADE), 9000u);
    EXPECT_LE(App()->remainingTimeout(Window, GLTestWindow::ID_STATUS_FADE), GLTestWindow::kStatusMilliseconds);
    Window->handle(Window, FXSEL(SEL_TIMEOUT, GLTestWindow::ID_STATUS_FADE), nullptr);
    EXPECT_EQ(StatusText(), "Ready");

    for (int archive = 0; archive < 2; ++archive) {
        ResChange put;
        put.Name = "NEWFILE.PAL";
        put.Data = Bytes(768, uint8_t(archive));
        ASSERT_TRUE(Doc().Apply(ArchiveChangeEdit(archive, put, "Add NEWFILE.PAL")));
    }
    CommandTo(Window->Archives(), ArchivesPanel::ID_SAVE);
    EXPECT_NE(StatusText().find("HardWar.RES"), std::string::npos) << StatusText();
    EXPECT_NE(StatusText().find("HardUp.RES"), std::string::npos) << StatusText();
}

// After a spin the yaw slider's tip tells the angle it shows.
TEST_F(WindowFaultsTest, TheYawTipFollowsTheSpin) {
    OpenDemo();
    const FXint before = View()->YawSlider()->getValue();
    CommandTo(View(), ViewPanel::ID_SPIN);
    for (int tick = 0; tick < 5; ++tick) SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
    CommandTo(View(), ViewPanel::ID_STOP);
    const FXint after = View()->YawSlider()->getValue();
    ASSERT_NE(after, before);
    EXPECT_EQ(View()->YawSlider()->getTipText(), FormatText("Yaw: %.2f degrees about the vertical axis (drag in the view)",
                                                           after / 100.0));
}

// In the Materials tab's slider rows the number comes before its slider.
TEST_F(WindowFaultsTest, TheNumberComesBeforeItsSlider) {
    OpenDemo();
    Window->TabBook()->setCurrent(Window->TabBook()->indexOfChild(Mats()) / 2);
    Refresh();
    LayOut();
    using Row = MaterialsPanel::Row;
    for (Row row : {Row::AmbientLight, Row::Transparency, Row::AmbientColour, Row::Shinniness}) {
        FXTextField* field = Mats()->Field(row);
        FXSlider* slider = Mats()->Slider(row);
        ASSERT_EQ(field->getParent(), slider->getParent());
        EXPECT_LE(field->getX() + field->getWidth(), slider->getX());
        EXPECT_EQ(field->getNext(), slider);
    }
}

// The Archives tab's list and preview share the height; the line between them is the user's to
// move, and where it is let go is kept in the settings.
TEST_F(WindowFaultsTest, TheArchivesListAndPreviewShareTheHeight) {
    OpenDemo();
    App()->reg().deleteEntry("Archives", "ListShare");
    CloseWindow();
    OpenWindow();
    ArchivesPanel* tab = Window->Archives();
    Window->TabBook()->setCurrent(Window->TabBook()->indexOfChild(tab) / 2);
    SetSize(800, 600);
    const FXint small = tab->ListFrame()->getHeight();
    SetSize(1280, 900);
    const FXint large = tab->ListFrame()->getHeight();
    EXPECT_GT(large - small, 100) << "the list takes its part of the height gained";
    const FXint shared = tab->Splitter()->getHeight() - tab->Splitter()->getBarSize();
    EXPECT_NEAR(double(large) / shared, 0.5, 0.02);

    // The line dragged to a third of the height and let go.
    tab->ListFrame()->setHeight(shared / 3);
    SendTo(tab, tab->Splitter(), SEL_COMMAND, ArchivesPanel::ID_SPLITTER);
    EXPECT_NEAR(tab->ListShare(), 1.0 / 3, 0.01);
    EXPECT_NEAR(App()->reg().readIntEntry("Archives", "ListShare", 0), 333, 2);
    CloseWindow();
    OpenWindow();
    EXPECT_NEAR(Window->Archives()->ListShare(), 1.0 / 3, 0.01) << "kept for the next start";
    App()->reg().deleteEntry("Archives", "ListShare");
}

// Until a model is open the view's place tells how to begin and offers the recent files and the
// working folder's models, each opened by a click.
TEST_F(WindowFaultsTest, TheStartPageShowsUntilAModelIsOpen) {
    Window->RecentFiles()->clear();
    CloseWindow();
    ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
    OpenWindow();
    ASSERT_TRUE(View()->ShowsStartPage());
    StartPage* start = View()->Start();
    const std::vector<std::string> models = StartPage::ModelsIn(WorkDir);
    ASSERT_FALSE(models.empty());
    EXPECT_EQ(start->Paths(), models) << "no recent file yet: the folder's models";
    const auto cube = std::find(models.begin(), models.end(), Path("DEMOCUBE.SHP"));
    ASSERT_NE(cube, models.end());
    Press(start->OpenButtons()[size_t(cube - models.begin())]);
    EXPECT_EQ(Doc().ModelPath(), Path("DEMOCUBE.SHP"));
    EXPECT_FALSE(View()->ShowsStartPage());

    // The next start offers it first, as a recent file.
    CloseWindow();
    OpenWindow();
    ASSERT_TRUE(View()->ShowsStartPage());
    ASSERT_FALSE(View()->Start()->Paths().empty());
    EXPECT_EQ(View()->Start()->Paths()[0], Path("DEMOCUBE.SHP"));
    Window->RecentFiles()->clear();
}

// A texture that is missing or cannot be read says so beside its empty picture in File Information.
TEST_F(WindowFaultsTest, AMissingOrUnreadableTextureSaysSoInFileInformation) {
    OpenDemo();
    ASSERT_GT(Model().NumMaterials, 0);
    const RecordRef ref = FindRecord(Resources(), EntryName(Model().Materials[0]));
    ASSERT_GE(ref.Library, 0);
    WriteText("BAD.SPR", "not a texture");
    const struct {
        const char* Spr;
        const char* Note;
    } cases[] = {{"NOSUCH.SPR", "NOSUCH.SPR: not in the working folder or the archives"},
                 {"BAD.SPR", "BAD.SPR: not a texture that can be read"}};
    for (const auto& c : cases) {
        MatMaterial record = Doc().Library(ref.Library).Records.at(size_t(ref.Record));
        std::memset(record.SPRFile, 0, sizeof record.SPRFile);
        std::memcpy(record.SPRFile, c.Spr, std::strlen(c.Spr));
        ASSERT_TRUE(Doc().Apply(LibraryRecordEdit(ref.Library, ref.Record, record, "Material values")));
        Info()->MaterialList()->setCurrentItem(0);
        SendTo(Info(), Info()->MaterialList(), SEL_COMMAND, FileInfoPanel::ID_INFO_LIST, (void*)(FXival)0);
        EXPECT_EQ(Info()->MaterialTextureNote()->getText(), c.Note);
    }
}

// Tab from the tab bar goes into the page in front.
TEST_F(WindowFaultsTest, TabFromTheTabBarEntersThePage) {
    OpenDemo();
    FXTabBook* book = Window->TabBook();
    const int page = book->indexOfChild(Info()) / 2;
    book->setCurrent(page);
    Refresh();
    LayOut();
    book->childAtIndex(2 * page)->setFocus();
    FXEvent tab{};
    tab.code = KEY_Tab;
    book->handle(Window, FXSEL(SEL_FOCUS_NEXT, 0), &tab);
    FXWindow* focused = Window;
    while (focused->getFocus()) focused = focused->getFocus();
    bool onPage = false;
    for (FXWindow* w = focused; w; w = w->getParent()) onPage = onPage || w == Info();
    EXPECT_TRUE(onPage) << focused->getClassName();
}

// Select Colour from the keyboard: the arrow keys move the choice, Enter takes it.
TEST_F(WindowFaultsTest, SelectColourWorksFromTheKeyboard) {
    OpenDemo();
    ColourSelectorDialog dialog(Window, Resources().GamePalette, 5);
    dialog.create();
    dialog.show();
    const int columns = dialog.Layout.Columns;
    ASSERT_GT(columns, 1);
    const auto key = [&](FXuint code) {
        FXEvent event{};
        event.code = code;
        event.type = SEL_KEYPRESS;
        dialog.handle(&dialog, FXSEL(SEL_KEYPRESS, 0), &event);
    };
    key(KEY_Right);
    EXPECT_EQ(dialog.Selected, 6);
    key(KEY_Down);
    EXPECT_EQ(dialog.Selected, 6 + columns);
    key(KEY_Left);
    key(KEY_Up);
    EXPECT_EQ(dialog.Selected, 5);
    key(KEY_Home);
    key(KEY_Up);
    EXPECT_EQ(dialog.Selected, 0) << "nothing before the first";
    key(KEY_Return);
    EXPECT_FALSE(dialog.shown()) << "Enter chose";
}

// Select Material: the material being replaced is where the list starts, and letters typed go to
// the next name starting with them.
TEST_F(WindowFaultsTest, SelectMaterialPreselectsTheCurrentOneAndTakesTypedLetters) {
    OpenDemo();
    const MatLibrary& downtown = Doc().Library(0);
    ASSERT_GE(downtown.Records.size(), 2u);
    const std::string current = TrimName(downtown.Records[1].NameText());
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result, current);
    dialog.create();
    FXList* list = dialog.MaterialList;
    ASSERT_GE(list->getCurrentItem(), 0);
    EXPECT_EQ(TrimName(list->getItemText(list->getCurrentItem()).text()), current);
    EXPECT_TRUE(list->isItemSelected(list->getCurrentItem()));

    // A letter: the next name starting with it.
    const std::string other = TrimName(downtown.Records[0].NameText());
    FXEvent event{};
    event.code = FXuint(std::tolower(other[0]));
    event.text = std::string(1, char(std::tolower(other[0]))).c_str();
    event.time = 100000;
    list->setCurrentItem(0);
    dialog.handle(list, FXSEL(SEL_KEYPRESS, MaterialSelectorDialog::ID_LIST), &event);
    ASSERT_GT(list->getCurrentItem(), 0);
    EXPECT_EQ(std::toupper(list->getItemText(list->getCurrentItem()).text()[0]), std::toupper(other[0]));
}

TEST_F(WindowFaultsTest, NoTwoWidgetsTheUserCanReachShareAnAltLetter) {
    OpenDemo();
    FXTabBook* book = Window->TabBook();
    FXAccelTable* table = Window->getAccelTable();
    for (int page = 0; page < book->numChildren() / 2; ++page) {
        book->setCurrent(page);
        Refresh();
        FXWindow* front = book->childAtIndex(2 * page + 1);
        SCOPED_TRACE(dynamic_cast<FXTabItem*>(book->childAtIndex(2 * page))->getText().text());
        std::map<FXuint, std::vector<std::string>> letters, onPage;
        ReachableLetters(Window, letters);
        ReachableLetters(front, onPage);
        // The table's Alt keys whose target is no widget counted above: the window's own, and a
        // page's while it is in front.
        for (FXuint code = KEY_a; code <= KEY_z; ++code) {
            const FXHotKey key = MKUINT(code, ALTMASK);
            if (!table->hasAccel(key)) continue;
            FXObject* target = table->targetOfAccel(key);
            if (dynamic_cast<FXLabel*>(target) || dynamic_cast<FXMenuCaption*>(target)) continue;
            auto* panel = dynamic_cast<FXWindow*>(target);
            // A page's key acts while it is in front; one that passes a letter on to its own
            // button is that button's.
            if (panel && panel->getParent() == book && (panel != front || onPage.count(code))) continue;
            letters[code].push_back(std::string("the key of ") + target->getClassName());
        }
        EXPECT_GE(letters.size(), 15u) << "the letters are found";
        for (const auto& [letter, owners] : letters) {
            std::string names;
            for (const std::string& owner : owners) names += " \"" + owner + "\"";
            EXPECT_EQ(owners.size(), 1u) << "Alt+" << char(letter) << ":" << names;
        }
    }
    // The menus take the letters every desktop program gives them.
    std::map<FXuint, std::vector<std::string>> bar;
    ReachableLetters(Window->Menus()->Bar(), bar);
    const std::map<FXuint, std::vector<std::string>> menus = {
        {KEY_e, {"Edit"}}, {KEY_f, {"File"}}, {KEY_h, {"Help"}}, {KEY_v, {"View"}}};
    EXPECT_EQ(bar, menus);
    EXPECT_TRUE(table->hasAccel(MKUINT(KEY_F10, 0))) << "F10 opens the menus";
    EXPECT_EQ(table->targetOfAccel(MKUINT(KEY_F10, 0)), Window->Menus()->Bar()->getFirst());
}

// Escape on a menu title closes its menu and lets go of the focus, so that the title is not left
// drawn as the active one.
TEST_F(WindowFaultsTest, EscapeLeavesNoMenuTitleActive) {
    OpenDemo();
    auto* title = dynamic_cast<FXMenuTitle*>(Window->Menus()->Bar()->getFirst());
    ASSERT_NE(title, nullptr);
    title->setFocus();
    ASSERT_TRUE(title->hasFocus() || Window->Menus()->Bar()->getFocus() == title);
    FXEvent escape{};
    escape.type = SEL_KEYPRESS;
    escape.code = KEY_Escape;
    title->handle(title, FXSEL(SEL_KEYPRESS, 0), &escape);
    EXPECT_NE(Window->Menus()->Bar()->getFocus(), title);
    EXPECT_FALSE(title->getMenu()->shown());
}

}  // namespace
}  // namespace moldrake::testing
