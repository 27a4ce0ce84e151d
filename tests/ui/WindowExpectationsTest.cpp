// What a newcomer expects of the window: the faults found by trying it, and the mouse, keyboard,
// title, status line, recent files, drag and drop and tooltips. The window runs on the demo set.
#include <fxkeys.h>

#include <filesystem>
#include <functional>
#include <set>

#include "demo/DemoData.h"
#include "scene/Camera.h"
#include "scene/Framing.h"
#include "ui/StartPage.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {
namespace {

// The letter a label underlines (the toolkit keeps it protected). Read through a member pointer
// named in a derived class, so no label is cast to a type it is not.
struct LabelHotKey : FXLabel {
    static FXHotKey Of(FXLabel* label) { return label->*(&LabelHotKey::hotkey); }
};

class WindowExpectationsTest : public ViewTest {
protected:
    // The demo set in the working folder: libraries loaded at start, DEMOSHIP.SHP opened.
    void OpenDemoShip() {
        CloseWindow();  // it writes the archive-path file as it goes
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
        Window->RecentFiles()->clear();
        ASSERT_TRUE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
        ASSERT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
        Refresh();
    }
    FXEvent Event(FXint x, FXint y, FXint clicks = 1) {
        FXEvent e;
        e.win_x = x, e.win_y = y, e.click_count = clicks, e.code = 0, e.state = 0;
        return e;
    }
    // Sends a mouse event to the canvas as the toolkit does; the canvas passes it to its target.
    void Mouse(FXSelector type, FXEvent event) { View()->Canvas()->handle(View()->Canvas(), FXSEL(type, 0), &event); }
    // The pixels that are not the white background: their count and the middle of their extent.
    struct Extent {
        int Count = 0, Left = 1 << 20, Right = -1, Top = 1 << 20, Bottom = -1;
        double MiddleX() const { return (Left + Right) / 2.0; }
        double MiddleY() const { return (Top + Bottom) / 2.0; }
    };
    static Extent ModelExtent(const CanvasImage& image) {
        Extent e;
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                if (!image.At(x, y).White()) {
                    ++e.Count;
                    e.Left = std::min(e.Left, x), e.Right = std::max(e.Right, x);
                    e.Top = std::min(e.Top, y), e.Bottom = std::max(e.Bottom, y);
                }
        return e;
    }
    // A drag in the canvas from (x, y) by (dx, dy) with the left button (`state` SHIFTMASK to pan)
    // or the middle one.
    void Drag(int x, int y, int dx, int dy, FXuint state, bool middle = false) {
        FXEvent e = Event(x, y);
        e.state = state;
        Mouse(middle ? SEL_MIDDLEBUTTONPRESS : SEL_LEFTBUTTONPRESS, e);
        e.win_x = x + dx, e.win_y = y + dy;
        Mouse(SEL_MOTION, e);
        Mouse(middle ? SEL_MIDDLEBUTTONRELEASE : SEL_LEFTBUTTONRELEASE, e);
    }
    int Differing(const CanvasImage& a, const CanvasImage& b) {
        int n = 0;
        for (size_t i = 0; i < a.Pixels.size() && i < b.Pixels.size(); ++i) n += a.Pixels[i] != b.Pixels[i];
        return n;
    }
    void ForEachWidget(FXWindow* root, const std::function<void(FXWindow*)>& visit) {
        for (FXWindow* w = root->getFirst(); w; w = w->getNext()) {
            visit(w);
            ForEachWidget(w, visit);
        }
    }
};

// Arrow keys and the wheel on a view slider send a command, not a change: it redraws all the same.
// Renaming a library material and back, saved and reloaded in between, keeps the models that use
// it finding it (the rename used to store the name NUL-padded, so the space-padded model name no
// longer matched).
TEST_F(WindowExpectationsTest, ALibraryMaterialRenamedAndBackStillServesTheModel) {
    OpenDemoShip();
    auto renameInMoths = [&](const std::string& from, const std::string& to) {
        Window->TabBook()->setCurrent(2);
        Mats()->LibraryTabBook()->setCurrent(1);  // MOTHS.MAT
        FXList* list = Mats()->LibraryList(1);
        int position = -1;
        for (int i = 0; i < list->getNumItems(); ++i) {
            std::string name = list->getItemText(i).text();
            while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
            if (name == from) position = i;
        }
        ASSERT_GE(position, 0) << from;
        list->setCurrentItem(position);
        CommandTo(Mats()->Browser(), LibraryBrowser::ID_LIST_MOTHS, list);
        Type(Mats()->Field(MaterialsPanel::Row::Name), to, true);
        CommandTo(Mats(), MaterialsPanel::ID_LIBRARY_SAVE_MOTHS, Mats()->LibrarySaveButton(1));
        ASSERT_FALSE(Doc().IsModified(1)) << "saved";
        CloseWindow();  // a restart: MOTHS.MAT is read from the working folder
        OpenWindow();
    };
    // The demo ship open uses CANOPY: the rename asks, and only the library's record is renamed.
    Choose(1);  // "Rename the material only"
    renameInMoths("CANOPY", "GLASS");
    renameInMoths("GLASS", "CANOPY");  // after the restart no model is open: nothing to ask

    ChooseFile(Path("DEMOSHIP.SHP"));
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    ASSERT_NE(Resources().FindMaterial("CANOPY"), nullptr);
    int canopy = -1;
    for (int i = 0; i < Model().NumMaterials; ++i)
        if (Model().Materials[size_t(i)].NameText().compare(0, 6, "CANOPY") == 0) canopy = i;
    ASSERT_GE(canopy, 0);
    Info()->MaterialList()->setCurrentItem(canopy);
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Info()->MaterialList());
    const std::string spr = Info()->MaterialDetailLabel(0)->getText().text();
    EXPECT_EQ(spr.find("not in any library"), std::string::npos) << spr;
}

TEST_F(WindowExpectationsTest, EveryChangeOfAViewSliderRedraws) {
    OpenDemoShip();
    for (FXSlider* slider : {View()->ZoomSlider(), View()->PitchSlider(), View()->YawSlider()}) {
        const CanvasImage before = Draw();
        const FXint value = slider->getValue();
        FXEvent key = Event(0, 0);
        key.code = slider == View()->YawSlider() ? KEY_Right : KEY_Up;
        for (int i = 0; i < 40; ++i) slider->handle(slider, FXSEL(SEL_KEYPRESS, 0), &key);
        ASSERT_NE(slider->getValue(), value);
        EXPECT_GT(Differing(before, ReadCanvas()), 100) << "the picture did not follow the slider";
    }
}

TEST_F(WindowExpectationsTest, FileDialogsMatchWithoutLetterCaseAndStartInTheNameField) {
    OpenWindow();
    FXFileDialog dialog(Window, "Select OBJ");
    ConfigureFileDialog(dialog, FileDialogRequest("Select OBJ", "*.OBJ\nAll Files(*)", true, WorkDir));
    EXPECT_STREQ(dialog.getPattern().text(), "*.OBJ");  // the pattern's text is kept
    EXPECT_TRUE(FXPath::match("*.OBJ", "ship.obj", dialog.getMatchMode()));
    EXPECT_TRUE(FXPath::match("*.SHP", "ship.shp", dialog.getMatchMode()));
    FXWindow* focus = &dialog;
    while (focus->getFocus()) focus = focus->getFocus();
    EXPECT_TRUE(focus->isMemberOf(FXMETACLASS(FXTextField))) << focus->getClassName();
}

// Nothing is cut at the starting size: every label, button and check button on every page is at
// least as wide and as high as its text needs, and so is every text field.
TEST_F(WindowExpectationsTest, EverythingFitsAtTheStartingSize) {
    OpenDemoShip();
    ASSERT_EQ(Window->getWidth(), 800);
    ASSERT_EQ(Window->getHeight(), 600);
    Info()->TabItem()->enable();
    Mats()->TabItem()->enable();
    for (int library = 0; library < 3; ++library)  // unsaved: their tabs are marked, and wider
        ASSERT_TRUE(Doc().Apply(LibraryRecordEdit(library, 0, Doc().Library(library).Records[0], "Material values")));
    for (int page = 0; page < 4; ++page) {
        Window->TabBook()->setCurrent(page);
        Refresh();
        // Lay out what the texts set since the last pass need, top down.
        Window->layout();
        ForEachWidget(Window, [](FXWindow* w) {
            if (w->isComposite() && w->shown()) w->layout();
        });
        ForEachWidget(Window, [&](FXWindow* w) {
            if (!w->shown() || !w->getParent()->shown()) return;
            const bool text = (w->isMemberOf(FXMETACLASS(FXLabel)) && !w->isMemberOf(FXMETACLASS(FXArrowButton))) ||
                              w->isMemberOf(FXMETACLASS(FXTextField));
            if (!text || w->getWidth() == 0) return;  // the other pages' widgets are not laid out
            std::string what = w->isMemberOf(FXMETACLASS(FXLabel)) ? static_cast<FXLabel*>(w)->getText().text()
                                                                   : static_cast<FXTextField*>(w)->getText().text();
            EXPECT_GE(w->getWidth(), w->getDefaultWidth()) << "page " << page << ": \"" << what << "\" is cut";
            EXPECT_GE(w->getHeight(), w->getDefaultHeight()) << "page " << page << ": \"" << what << "\" is cut";
            // ...and inside its frame.
            EXPECT_LE(w->getX() + w->getWidth(), w->getParent()->getWidth()) << "page " << page << ": \"" << what
                                                                              << "\" runs out of its frame";
        });
    }
    // The material selector: its list is as wide as its widest name and header.
    AnswerModal([&](FXDialogBox& box) -> FXuint {
        box.layout();
        ForEachWidget(&box, [&](FXWindow* w) {
            if (!w->isMemberOf(FXMETACLASS(FXList))) return;
            auto* list = static_cast<FXList*>(w);
            for (int i = 0; i < list->getNumItems(); ++i)
                EXPECT_GE(list->getWidth(), list->getFont()->getTextWidth(list->getItemText(i)) + 8)
                    << list->getItemText(i).text();
        });
        EXPECT_GE(box.getWidth(), box.getApp()->getNormalFont()->getTextWidth(box.getTitle()) + 80) << "the title is cut";
        return 0;
    });
    Window->TabBook()->setCurrent(1);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);
}

// The number fields show every value they can hold.
TEST_F(WindowExpectationsTest, NumberFieldsAreWideEnoughForTheirValues) {
    OpenDemoShip();
    struct Case {
        FXTextField* field;
        const char* widest;
    } cases[] = {{Info()->VertexIndexField(), "65534"},  {Info()->SurfaceIndexField(), "65534"},
                 {Info()->BoundsMinField(0), "-32768"}, {Info()->BoundsMaxField(2), "-32768"},
                 {Info()->MaterialIdField(), "255"}};
    for (const Case& c : cases) {
        const FXint needed = c.field->getFont()->getTextWidth(c.widest, FXint(strlen(c.widest))) +
                             c.field->getPadLeft() + c.field->getPadRight() + 2 * c.field->getBorderWidth();
        EXPECT_GE(c.field->getDefaultWidth(), needed) << c.widest;
    }
    // The surface material drop-down shows each of the ship's entries whole, beside its arrow.
    Window->TabBook()->setCurrent(1);
    LayOut();
    FXComboBox* box = Info()->SurfaceMaterialField();
    ASSERT_GT(box->getNumItems(), 0);
    for (int i = 0; i < box->getNumItems(); ++i)
        EXPECT_GE(box->getWidth(), box->getFont()->getTextWidth(box->getItemText(i)) + 24) << box->getItemText(i).text();
}

// A surface's new material is drawn at once.
TEST_F(WindowExpectationsTest, AnEditThatChangesTheViewRedrawsIt) {
    OpenDemoShip();
    View()->FrameModel();
    const CanvasImage before = ReadCanvas();
    ShpModel engine = Model();
    for (int s = 0; s < engine.NumSurfaces; ++s) engine.Surfaces[size_t(s)].Material = 3;  // ENGINE
    Doc().ReplaceModel(engine, Doc().ModelPath());  // not drawn until events are handled
    Window->TabBook()->setCurrent(0);
    Type(Info()->SurfaceIndexField(), "0");
    Type(Info()->SurfaceMaterialField(), "1");  // the first surface back to HULL: an edit through the panel
    EXPECT_GT(Differing(before, ReadCanvas()), 500);
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
}

TEST_F(WindowExpectationsTest, LoadObjCalculatesTheBoundingBox) {
    OpenWindow();
    WriteText("tri.obj", "v 0 0 0\nv 2 0 0\nv 0 3 -1\nusemtl HULL\nf 1 2 3\n");
    ChooseFile(Path("tri.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ, Button(GLTestWindow::ID_LOAD_OBJ));
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    const int32_t* lo = Model().Header.BoundingBoxMin;
    const int32_t* hi = Model().Header.BoundingBoxMax;
    EXPECT_NE(std::vector<int32_t>(lo, lo + 3), std::vector<int32_t>(hi, hi + 3)) << "a zero box";
    EXPECT_EQ(hi[0] - lo[0], 200);  // scale 100
    EXPECT_EQ(FXStringVal(hi[0]), Info()->BoundsMaxField(0)->getText());
}

// A long list of materials no library holds is broken into lines: the message box grows as wide
// as its longest line and used to run off the screen.
TEST_F(WindowExpectationsTest, LongWarningsAreBrokenIntoLinesThatFitTheScreen) {
    OpenDemoShip();
    std::string text = "v 0 0 0\nv 2 0 0\nv 0 3 -1\n";
    for (int i = 0; i < 20; ++i) text += "usemtl RUSTED_PAINT" + std::to_string(i) + "\nf 1 2 3\n";
    WriteText("painted.obj", text);
    ChooseFile(Path("painted.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ, Button(GLTestWindow::ID_LOAD_OBJ));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(MessageKinds[0], MessageKind::Remark) << "the model was converted: no error box";
    EXPECT_NE(Messages[0].find("RUSTED_PAINT7, ..."), std::string::npos) << Messages[0];
    size_t lines = 0, start = 0;
    for (size_t end; (end = Messages[0].find('\n', start)) != std::string::npos || start < Messages[0].size();
         start = end + 1, ++lines) {
        if (end == std::string::npos) end = Messages[0].size();
        EXPECT_LE(end - start, 100u) << Messages[0].substr(start, end - start);
    }
    EXPECT_GT(lines, 3u) << Messages[0];
}

TEST_F(WindowExpectationsTest, UnsavedWorkIsNotLostWithoutAsking) {
    OpenDemoShip();
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04 - DEMOSHIP.SHP");
    Type(Info()->SurfaceIndexField(), "0");
    Type(Info()->SurfaceMaterialField(), "3");
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04 - DEMOSHIP.SHP *");
    const size_t fileDialogs = FileDialogs.size();

    // "Load SHP", "Load Obj": "Cancel" keeps the model, and no file is asked for.
    AnswerUnsaved(kUnsavedCancel);
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    WriteText("tri.obj", "v 0 0 0\nv 2 0 0\nv 0 3 -1\nf 1 2 3\n");
    AnswerUnsaved(kUnsavedCancel);
    Command(GLTestWindow::ID_LOAD_OBJ, Button(GLTestWindow::ID_LOAD_OBJ));
    EXPECT_EQ(FileDialogs.size(), fileDialogs);
    EXPECT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
    EXPECT_EQ(Model().Surfaces[0].Material, 3);
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_NE(Questions[0].find("the model"), std::string::npos) << Questions[0];

    // A library edit is asked about when the window closes; "Cancel" keeps it open.
    Window->TabBook()->setCurrent(2);
    Mats()->Field(MaterialsPanel::Row::Colour)->setText("77");
    SendTo(Mats()->Editor(), Mats()->Field(MaterialsPanel::Row::Colour), SEL_COMMAND, RecordEditor::ID_FIELD);
    EXPECT_TRUE(Doc().IsModified(0));
    AnswerUnsaved(kUnsavedCancel);
    EXPECT_EQ(Window->handle(Window, FXSEL(SEL_CLOSE, GLTestWindow::ID_EXIT), nullptr), 1);
    EXPECT_NE(Questions.back().find("the model and DOWNTOWN.MAT"), std::string::npos) << Questions.back();
    AnswerUnsaved(kUnsavedCancel);
    Command(GLTestWindow::ID_EXIT);  // "Exit": asked, cancelled, still running
    EXPECT_EQ(Questions.size(), 4u);
    // Setting an archive reads the libraries again: asked first; "Cancel" keeps the edit and the path.
    const std::string hardWar = Window->HardWarResPath();
    AnswerUnsaved(kUnsavedCancel);
    Command(GLTestWindow::ID_SET_HARDWAR_RES, Button(GLTestWindow::ID_SET_HARDWAR_RES));
    EXPECT_EQ(Questions.size(), 5u);
    EXPECT_NE(Questions.back().find("DOWNTOWN.MAT"), std::string::npos) << Questions.back();
    EXPECT_TRUE(Doc().IsModified(0));
    EXPECT_EQ(Window->HardWarResPath(), hardWar);
    EXPECT_EQ(FileDialogs.size(), fileDialogs);
    AnswerUnsaved(kUnsavedDiscard);
    EXPECT_EQ(Window->handle(Window, FXSEL(SEL_CLOSE, GLTestWindow::ID_EXIT), nullptr), 0) << "closing allowed";

    // Saving over another existing file asks; over the model's own file it does not.
    ChooseFile(Path("DEMOCUBE.SHP"));
    Answer(false);
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    EXPECT_NE(ReadText("DEMOCUBE.SHP").size(), 0u);
    EXPECT_EQ(Questions.size(), 7u);
    ShpModel cube;
    ASSERT_TRUE(cube.Load(Path("DEMOCUBE.SHP")));
    EXPECT_NE(cube.NumSurfaces, Model().NumSurfaces) << "overwritten after a no";
    ChooseFile(Path("DEMOSHIP.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    EXPECT_EQ(Questions.size(), 7u);
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04 - DEMOSHIP.SHP - DOWNTOWN.MAT *") << "the library is not saved";
    EXPECT_EQ(Window->StatusMessageLabel()->getText(), "Saved DEMOSHIP.SHP");
}

TEST_F(WindowExpectationsTest, StatusLineShowsTheFileItsCountsAndTheLastResult) {
    OpenDemoShip();
    EXPECT_EQ(Window->StatusPathLabel()->getText(), Path("DEMOSHIP.SHP").c_str());
    EXPECT_EQ(Window->StatusCountsLabel()->getText(),
              FXString().format("%d vertices, %d surfaces, %d materials", Model().NumVertices,
                                Model().NumSurfaces, Model().NumMaterials));
    EXPECT_EQ(Window->StatusMessageLabel()->getText(), "Loaded DEMOSHIP.SHP");
    Settings()->ConvertSprsCheck()->setCheck(TRUE);
    ChooseFile(Path("DEMOSHIP.OBJ"));
    Command(GLTestWindow::ID_SAVE_OBJ, Button(GLTestWindow::ID_SAVE_OBJ));
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    int bmps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(WorkDir))
        bmps += entry.path().extension() == ".BMP";
    ASSERT_GT(bmps, 0);
    EXPECT_EQ(std::string(Window->StatusMessageLabel()->getText().text()),
              "Saved DEMOSHIP.OBJ, DEMOSHIP.OBJ.mtl and " + std::to_string(bmps) + " textures");
}

TEST_F(WindowExpectationsTest, MouseTurnsZoomsAndFramesTheModel) {
    OpenDemoShip();
    const FXint pitch = View()->PitchSlider()->getValue(), yaw = View()->YawSlider()->getValue();
    CanvasImage before = Draw();
    Mouse(SEL_LEFTBUTTONPRESS, Event(100, 100));
    Mouse(SEL_MOTION, Event(120, 90));
    Mouse(SEL_LEFTBUTTONRELEASE, Event(120, 90));
    EXPECT_EQ(View()->YawSlider()->getValue(), yaw + 20 * 50);
    EXPECT_EQ(View()->PitchSlider()->getValue(), pitch - 10 * 50);
    EXPECT_GT(Differing(before, ReadCanvas()), 100);
    Mouse(SEL_MOTION, Event(200, 200));  // no button: nothing turns
    EXPECT_EQ(View()->YawSlider()->getValue(), yaw + 1000);

    const FXint zoom = View()->ZoomSlider()->getValue();
    FXEvent wheel = Event(50, 50);
    wheel.code = 120;
    Mouse(SEL_MOUSEWHEEL, wheel);
    EXPECT_GT(View()->ZoomSlider()->getValue(), zoom);

    // A double-click frames: the ship fills the view without leaving it.
    Mouse(SEL_LEFTBUTTONPRESS, Event(10, 10, 2));
    const FXint framed = View()->ZoomSlider()->getValue();
    ViewParams expected = View()->CurrentViewParams();
    FrameModelCentred(Model(), expected);
    EXPECT_EQ(framed, expected.Zoom);
    const CanvasImage image = ReadCanvas();
    int left = image.Width, right = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (!image.At(x, y).White()) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GT(right - left, std::min(image.Width, image.Height) / 2) << "the model fills the view";
    EXPECT_GT(left, 0);
    EXPECT_LT(right, image.Width - 1);
    // Home frames too, from anywhere.
    View()->ZoomSlider()->setValue(0);
    FXEvent home = Event(0, 0);
    home.code = KEY_Home;
    Window->handle(Window, FXSEL(SEL_KEYPRESS, 0), &home);
    EXPECT_EQ(View()->ZoomSlider()->getValue(), framed);
}

TEST_F(WindowExpectationsTest, KeyboardShortcutsAndMnemonics) {
    OpenDemoShip();
    struct Case {
        FXuint key;
        const char* dialog;
    } cases[] = {{KEY_o, "Select SHP"}, {KEY_s, "Save As..."}, {KEY_i, "Select OBJ"}, {KEY_e, "Save As..."}};
    for (const Case& c : cases) {
        CancelFileDialog();
        FXEvent key = Event(0, 0);
        key.code = c.key;
        key.state = CONTROLMASK;
        Window->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
        Window->handle(Window, FXSEL(SEL_KEYRELEASE, 0), &key);
        ASSERT_FALSE(FileDialogs.empty());
        EXPECT_EQ(FileDialogs.back().Title, c.dialog);
    }
    EXPECT_EQ(FileDialogs.size(), 5u);  // the demo ship's and the four above
    // Every command button has its underlined letter, but those whose every letter another command
    // reachable with them takes: each has its key (or its menu entry's letter) instead.
    ForEachWidget(Window, [this](FXWindow* w) {
        if (!w->isMemberOf(FXMETACLASS(FXButton)) && !w->isMemberOf(FXMETACLASS(FXMenuButton))) return;
        // A drop-down's own button shows the choice, not a command.
        if (w->getParent()->isMemberOf(FXMETACLASS(FXListBox)) || w->getParent()->isMemberOf(FXMETACLASS(FXComboBox)))
            return;
        auto* button = static_cast<FXLabel*>(w);
        // "Frame" has Home (its letters are taken by other commands).
        if (button->getText() == "..." || button->getText() == "Spin" || button->getText() == "Stop" ||
            button->getText() == "Frame")
            return;
        static const std::set<std::string> kKeyInstead = {
            "Set HardWar.Res", "Set HardUp.Res",         // the File menu's "Set &HardWar.Res...", "Set Hard&Up.Res..."
            "Redo",                                       // Ctrl+Y
            "Frame Upright",                              // Shift+Home
            "Extract...", "Add to Archive...",            // the File menu's "A&dd to Archive..."
            "Save", "Save (may not work correctly)",      // a library's: Ctrl+Shift+S
            "Fix", "Fix All"};                            // every letter taken: F, I, X, A, L
        if (kKeyInstead.count(button->getText().text())) return;
        // The start page's files are opened by a click.
        for (FXWindow* up = w; up; up = up->getParent())
            if (up == static_cast<FXWindow*>(View()->Start())) return;
        EXPECT_NE(LabelHotKey::Of(button), 0u) << button->getText().text();
    });
}

TEST_F(WindowExpectationsTest, RecentFilesAndDroppedFilesOpenThroughTheOnePath) {
    OpenDemoShip();
    EXPECT_EQ(Window->RecentFiles()->getFile(1), Path("DEMOSHIP.SHP").c_str());
    // Dropped from a file manager: a URI list; the first model file in it is opened.
    EXPECT_TRUE(Window->OpenDroppedFiles("# from a file manager\r\nfile:///nowhere/readme.txt\r\nfile://" +
                                         WorkDir + "/DEMO%43UBE.SHP\r\n"));
    EXPECT_EQ(Doc().ModelPath(), Path("DEMOCUBE.SHP"));
    EXPECT_EQ(Window->RecentFiles()->getFile(1), Path("DEMOCUBE.SHP").c_str());
    EXPECT_FALSE(Window->OpenDroppedFiles("file:///nowhere/readme.txt\r\n"));
    // The recent list's first entry is the model opened last; choosing the second reopens the ship.
    Window->RecentFiles()->handle(Window, FXSEL(SEL_COMMAND, FXRecentFiles::ID_FILE_2), nullptr);
    EXPECT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04 - DEMOSHIP.SHP");
    // Kept between runs: the toolkit's registry holds it for the next window.
    OpenWindow();
    EXPECT_EQ(Window->RecentFiles()->getFile(1), Path("DEMOSHIP.SHP").c_str());
    EXPECT_EQ(Window->RecentFiles()->getFile(2), Path("DEMOCUBE.SHP").c_str());
}

TEST_F(WindowExpectationsTest, EveryButtonCheckAndSliderHasATooltip) {
    OpenWindow();
    int checked = 0;
    ForEachWidget(Window, [&](FXWindow* w) {
        FXString tip;
        if (w->isMemberOf(FXMETACLASS(FXSlider))) tip = static_cast<FXSlider*>(w)->getTipText();
        else if (w->isMemberOf(FXMETACLASS(FXArrowButton))) tip = static_cast<FXArrowButton*>(w)->getTipText();
        else if (w->isMemberOf(FXMETACLASS(FXButton)) || w->isMemberOf(FXMETACLASS(FXCheckButton)) ||
                 w->isMemberOf(FXMETACLASS(FXMenuButton)))
            tip = static_cast<FXLabel*>(w)->getTipText();
        else
            return;
        ++checked;
        EXPECT_FALSE(tip.empty()) << w->getClassName() << " " << static_cast<FXWindow*>(w)->getShell();
    });
    EXPECT_GT(checked, 30);
    EXPECT_EQ(View()->PitchSlider()->getTipText().find("10.00 degrees"), 7);
    View()->PitchSlider()->setValue(-4550);
    SendTo(View(), View()->PitchSlider(), SEL_COMMAND, ViewPanel::ID_PITCH);
    EXPECT_NE(View()->PitchSlider()->getTipText().find("-45.50 degrees"), -1);
}

// A model away from the origin opens framed about the middle of its box (it used to open as a
// speck, or to nothing); a shift-drag or a middle drag pans it with the pointer; "Frame" (Home) and
// a double-click centre it again.
TEST_F(WindowExpectationsTest, AModelAwayFromTheOriginOpensFramedAndCentredAndPans) {
    ModelBuilder b;
    b.Quad(100, -5, 110, 5, 0, 0);
    ASSERT_TRUE(b.Model.Save(Path("far.shp"), test::Checked()));
    ASSERT_TRUE(Window->OpenModelFile(Path("far.shp")));
    Refresh();
    const CanvasImage canvas = ReadCanvas();
    const Extent opened = ModelExtent(canvas);
    EXPECT_GT(opened.Count, canvas.Width * canvas.Height / 10) << "framed, not a speck";
    EXPECT_NEAR(opened.MiddleX(), canvas.Width / 2.0, 3);
    EXPECT_NEAR(opened.MiddleY(), canvas.Height / 2.0, 3);
    EXPECT_DOUBLE_EQ(View()->Centre().X, 105);

    const int cx = canvas.Width / 2, cy = canvas.Height / 2;
    const FXint pitch = View()->PitchSlider()->getValue();
    Drag(cx, cy, 60, 0, SHIFTMASK);
    Extent panned = ModelExtent(Draw());
    EXPECT_NEAR(panned.MiddleX(), opened.MiddleX() + 60, 2) << "the model follows the pointer";
    EXPECT_NEAR(panned.MiddleY(), opened.MiddleY(), 2);
    EXPECT_EQ(View()->PitchSlider()->getValue(), pitch) << "a pan does not turn";
    Drag(cx, cy, 0, 40, 0, true);
    panned = ModelExtent(Draw());
    EXPECT_NEAR(panned.MiddleX(), opened.MiddleX() + 60, 2);
    EXPECT_NEAR(panned.MiddleY(), opened.MiddleY() + 40, 2);

    CommandTo(View(), ViewPanel::ID_FRAME, View()->FrameButton());
    Extent framed = ModelExtent(Draw());
    EXPECT_NEAR(framed.MiddleX(), opened.MiddleX(), 1);
    EXPECT_NEAR(framed.MiddleY(), opened.MiddleY(), 1);
    Drag(cx, cy, -50, 30, SHIFTMASK);
    Mouse(SEL_LEFTBUTTONPRESS, Event(5, 5, 2));
    framed = ModelExtent(Draw());
    EXPECT_NEAR(framed.MiddleX(), opened.MiddleX(), 1);
    EXPECT_NEAR(framed.MiddleY(), opened.MiddleY(), 1);
}

// "Frame Upright" (Shift+Home) shows the model standing, seen from above and in front; "Frame"
// goes back to the model's own axes. The window still starts with the sliders it always had.
TEST_F(WindowExpectationsTest, FrameUprightShowsTheModelStandingAndTheStartStays) {
    CloseWindow();
    OpenWindow();
    FXint low = 0, high = 0;
    View()->ZoomSlider()->getRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2000);
    EXPECT_EQ(View()->ZoomSlider()->getValue(), 300);
    EXPECT_EQ(View()->PitchSlider()->getValue(), 1000);
    EXPECT_EQ(View()->YawSlider()->getValue(), 1000);
    EXPECT_STREQ(View()->FrameButton()->getText().text(), "Frame");
    EXPECT_STREQ(View()->FrameUprightButton()->getText().text(), "Frame Upright");  // Alt+P

    OpenDemoShip();
    FXEvent key = Event(0, 0);
    key.code = KEY_Home;
    key.state = SHIFTMASK;
    Window->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    const ViewParams expected = UprightView(Model(), View()->CurrentViewParams());
    EXPECT_TRUE(View()->Upright());
    EXPECT_EQ(View()->PitchSlider()->getValue(), expected.Pitch);
    EXPECT_EQ(View()->YawSlider()->getValue(), expected.Yaw);
    EXPECT_EQ(View()->ZoomSlider()->getValue(), expected.Zoom);
    const CanvasImage upright = Draw();
    CommandTo(View(), ViewPanel::ID_FRAME, View()->FrameButton());
    EXPECT_FALSE(View()->Upright());
    EXPECT_GT(Differing(upright, Draw()), 1000);
}

// The wheel: about a tenth of the distance a notch, out to 4 times the framed distance with the
// ship still in view, and in until its box would meet the near plane (it used to pass through).
TEST_F(WindowExpectationsTest, TheWheelZoomsATenthANotchFromTheNearPlaneToFourTimesTheFraming) {
    OpenDemoShip();
    const double framed = View()->CurrentViewParams().CameraDistance();
    FXEvent wheel = Event(50, 50);
    wheel.code = -120;
    double previous = framed;
    for (int notch = 0; notch < 100; ++notch) {
        Mouse(SEL_MOUSEWHEEL, wheel);
        const double distance = View()->CurrentViewParams().CameraDistance();
        if (distance == previous) break;
        FXint low = 0, high = 0;
        View()->ZoomSlider()->getRange(low, high);
        if (View()->ZoomSlider()->getValue() > low) {
            EXPECT_NEAR(distance / previous, 1 / 0.9, 0.01);
        }
        previous = distance;
    }
    EXPECT_GE(previous, 4 * framed);
    EXPECT_GT(ModelExtent(Draw()).Count, 0) << "still in view";

    wheel.code = 120;
    std::vector<double> distances = {previous};
    for (int notch = 0; notch < 200; ++notch) {
        Mouse(SEL_MOUSEWHEEL, wheel);
        const double distance = View()->CurrentViewParams().CameraDistance();
        if (distance == distances.back()) break;
        distances.push_back(distance);
    }
    // The last notch may stop short at the near plane.
    for (size_t i = 1; i + 1 < distances.size(); ++i)
        if (distances[i - 1] > 100 * ViewParams::kDistancePerZoomStep) {
            EXPECT_NEAR(distances[i] / distances[i - 1], 0.9, 0.01);
        }
    const ViewParams closest = View()->CurrentViewParams();
    const ViewCamera camera(closest);
    int32_t min[3], max[3];
    FramingBox(Model(), min, max);
    double nearest = 1e9;
    for (int corner = 0; corner < 8; ++corner)
        nearest = std::min(nearest, -camera.ToEye({double((corner & 1) ? max[0] : min[0]),
                                                   double((corner & 2) ? max[1] : min[1]),
                                                   double((corner & 4) ? max[2] : min[2])}).Z);
    EXPECT_GE(nearest, ViewParams::kNearPlane);
    EXPECT_LT(nearest, ViewParams::kNearPlane + 2 * ViewParams::kDistancePerZoomStep) << "stopped short";
    EXPECT_LT(closest.CameraDistance(), framed / 3);
}

// The surface and the vertex File Information shows are drawn highlighted: the picture changes
// where that surface shows (and at the vertex), follows the index typed, and goes back to the plain
// model with "Highlight Selection" off.
TEST_F(WindowExpectationsTest, TheSurfaceShownInFileInformationIsHighlightedWhereItIs) {
    OpenDemoShip();
    ASSERT_STREQ(View()->HighlightCheck()->getText().text(), "Highlight Selection");
    EXPECT_TRUE(View()->HighlightCheck()->getCheck());
    auto toggleHighlight = [&](bool on) {
        View()->HighlightCheck()->setCheck(on ? TRUE : FALSE);
        CommandTo(View(), ViewPanel::ID_HIGHLIGHT, View()->HighlightCheck());
    };
    toggleHighlight(false);
    const CanvasImage plain = ReadCanvas();
    toggleHighlight(true);
    const ShpModel& model = Model();
    auto vertexAt = [&](int v, double& x, double& y) {
        const size_t at = size_t(v) * model.VertexStride;
        return ViewCamera(View()->CurrentViewParams())
            .ToWindow({double(model.Vertices[at]), double(model.Vertices[at + 1]), double(model.Vertices[at + 2])}, x, y);
    };
    // Nothing is selected until the user picks: choose the vertex first.
    Type(Info()->VertexIndexField(), "0");
    ASSERT_EQ(View()->CurrentViewParams().Selection.Vertex, 0);
    double vx = 0, vy = 0;
    ASSERT_TRUE(vertexAt(View()->CurrentViewParams().Selection.Vertex, vx, vy));

    const int surfaces[] = {0, int(model.NumSurfaces) / 2, int(model.NumSurfaces) - 1};
    for (int surface : surfaces) {
        Type(Info()->SurfaceIndexField(), std::to_string(surface));
        ASSERT_EQ(View()->CurrentViewParams().Selection.Surface, surface);
        const CanvasImage shown = ReadCanvas();
        // Where the surface's corners show, with room for the outline's rim.
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        const ShpSurface& s = model.Surfaces[size_t(surface)];
        for (size_t c = 0; c < s.NumPoints; ++c) {
            double x, y;
            ASSERT_TRUE(vertexAt(s.Indices[c], x, y));
            left = std::min(left, x - 6), right = std::max(right, x + 6);
            top = std::min(top, y - 6), bottom = std::max(bottom, y + 6);
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < shown.Height; ++y)
            for (int x = 0; x < shown.Width; ++x) {
                const Rgb a = shown.At(x, y), b = plain.At(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                const bool atVertex = std::fabs(x - vx) <= 6 && std::fabs(y - vy) <= 6;
                if (x >= left && x <= right && y >= top && y <= bottom)
                    ++inside;
                else if (!atVertex)
                    ++outside;
            }
        EXPECT_GT(inside, 20) << "surface " << surface;
        EXPECT_EQ(outside, 0) << "surface " << surface;
    }
    toggleHighlight(false);
    EXPECT_EQ(Differing(plain, ReadCanvas()), 0);
}

// A click without a drag picks the nearest surface under the pointer and shows it in File
// Information; Ctrl+click also brings that page to the front. Seen along -z, the middle of the view
// shows the hull's underside (model z 900): the collision plane under it (z 1350) is never drawn
// and never picked.
TEST_F(WindowExpectationsTest, AClickOnTheShipPicksTheSurfaceUnderThePointer) {
    OpenDemoShip();
    View()->PitchSlider()->setValue(0);
    View()->YawSlider()->setValue(0);
    const CanvasImage shown = Draw();
    int underside = -1;  // the hull's underside
    const ShpModel& model = Model();
    for (size_t i = 0; i < model.NumSurfaces && underside < 0; ++i) {
        const ShpSurface& s = model.Surfaces[i];
        bool allAtEnd = s.NumPoints > 0;
        for (size_t c = 0; c < s.NumPoints; ++c) allAtEnd &= model.Vertices[s.Indices[c] * model.VertexStride + 2] == 900;
        if (allAtEnd) underside = int(i);
    }
    ASSERT_GE(underside, 0);
    ASSERT_NE(underside, 0) << "surface 0 is what File Information shows first";
    ASSERT_FALSE(shown.Centre().White());

    const int cx = shown.Width / 2, cy = shown.Height / 2;
    Mouse(SEL_LEFTBUTTONPRESS, Event(cx, cy));
    Mouse(SEL_LEFTBUTTONRELEASE, Event(cx, cy));
    EXPECT_EQ(Info()->ShownSurface(), underside);
    EXPECT_EQ(FieldNumber(Info()->SurfaceIndexField()), underside);
    EXPECT_EQ(View()->CurrentViewParams().Selection.Surface, underside);
    EXPECT_EQ(Window->TabBook()->getCurrent(), 0) << "a plain click stays on the view";

    // A drag turns and picks nothing; a click on the background picks nothing either.
    Type(Info()->SurfaceIndexField(), "0");
    Drag(cx, cy, 10, 0, 0);
    Mouse(SEL_LEFTBUTTONPRESS, Event(2, 2));
    Mouse(SEL_LEFTBUTTONRELEASE, Event(2, 2));
    EXPECT_EQ(Info()->ShownSurface(), 0);

    // Ctrl+click: the page comes to the front with the surface.
    View()->YawSlider()->setValue(0);
    Draw();
    FXEvent ctrl = Event(cx, cy);
    ctrl.state = CONTROLMASK;
    Mouse(SEL_LEFTBUTTONPRESS, ctrl);
    Mouse(SEL_LEFTBUTTONRELEASE, ctrl);
    EXPECT_EQ(Info()->ShownSurface(), underside);
    EXPECT_EQ(Window->TabBook()->getCurrent(), 1);
}

}  // namespace
}  // namespace moldrake::testing
