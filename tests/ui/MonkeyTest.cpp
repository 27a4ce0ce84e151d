// The monkey: a seeded random run of user actions against the real window, over the demo data
// set and corrupted copies of its files. Every widget a user could reach at that moment (shown,
// enabled, in the front tab) may be pressed, toggled, dragged, clicked or typed into; tabs are
// switched; file dialogs are answered with good, corrupted, missing or cancelled choices and the
// modal dialogs at random. Nothing may crash (the sanitizer build of the suite also watches for
// memory errors, undefined behaviour and leaks), and at the end the model in memory must still
// save and load back.
//
//   MOLDRAKE_MONKEY_SEED=N      replays the run of seed N (printed by every run; random otherwise)
//   MOLDRAKE_MONKEY_ACTIONS=N   number of actions (default 2000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "pictures/Png.h"
#include "ui/ColourSelectorDialog.h"
#include "ui/GuiHarness.h"
#include "ui/MaterialSelectorDialog.h"

namespace moldrake::testing {
namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 0);
}

struct Figures {
    int Actions = 0, Buttons = 0, Checks = 0, Sliders = 0, ListClicks = 0, FieldEdits = 0, TabSwitches = 0;
    int FileDialogs = 0, Cancelled = 0, Modals = 0;
    int ShpLoads = 0, ObjLoads = 0, GltfLoads = 0, ArchiveChoices = 0, ShpSaves = 0, ObjSaves = 0, GltfSaves = 0;
    int LibrarySaves = 0;
    int Spins = 0, Messages = 0;
};

class MonkeyTest : public GuiTest {
protected:
    std::mt19937_64 Rng;
    Figures Count;
    std::vector<FXWindow*> Widgets;
    std::vector<std::string> ShpFiles, ObjFiles, GltfFiles, ResFiles, Odd;  // Odd: a folder, a missing file, ...

    bool Tracing = EnvNumber("MOLDRAKE_MONKEY_TRACE", 0) != 0;
    // With MOLDRAKE_MONKEY_TRACE=1 every action is printed, to follow a replayed run.
    void Trace(const char* what, FXWindow* w, const std::string& detail = "") {
        if (!Tracing) return;
        std::printf("[ monkey   ] %d %s %s#%u %s\n", Count.Actions, what, w ? w->getClassName() : "-",
                    w ? unsigned(w->getSelector()) : 0u, detail.c_str());
    }

    size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(Rng); }
    bool Chance(int percent) { return int(Pick(100)) < percent; }
    long long Number(long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(Rng); }
    template <typename T>
    const T& OneOf(const std::vector<T>& items) { return items[Pick(items.size())]; }

    // ---------------------------------------------------------------- the files
    // Copies of `bytes` damaged the ways files get damaged: bytes flipped, cut short, a number
    // overwritten with a large or negative value, a block zeroed.
    Bytes Corrupt(Bytes bytes) {
        if (bytes.empty()) return bytes;
        switch (Pick(4)) {
        case 0:
            for (size_t n = 1 + Pick(8); n > 0; --n) bytes[Pick(bytes.size())] ^= uint8_t(1 + Pick(255));
            break;
        case 1: bytes.resize(Pick(bytes.size())); break;
        case 2: {
            const uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 0x10000u, uint32_t(Number(0, 1 << 20))};
            const uint32_t v = values[Pick(6)];
            for (size_t n = 1 + Pick(3); n > 0; --n) {
                size_t at = Pick(bytes.size());
                for (int k = 0; k < 4 && at + size_t(k) < bytes.size(); ++k) bytes[at + size_t(k)] = uint8_t(v >> (8 * k));
            }
            break;
        }
        default: {
            size_t at = Pick(bytes.size());
            size_t n = std::min(bytes.size() - at, 1 + Pick(64));
            std::fill(bytes.begin() + long(at), bytes.begin() + long(at + n), 0);
            break;
        }
        }
        return bytes;
    }

    std::string CorruptText(std::string text) {
        const char* pieces[] = {"f 1/1/1 2/2/2 99999/1/1\n", "f -1/-1/-1 0/0/0 1/1/1\n", "v nan inf -inf\n",
                                "usemtl A-VERY-LONG-MATERIAL-NAME-INDEED\n", "g\n", "f 1 2\n", "vt 1e39 -1e39\n",
                                "f 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1 6/1/1 7/1/1 8/1/1 9/1/1\n", "\n\n\r\n", "f 0x7fffffff/1/1 2/2/2 3/3/3\n"};
        switch (Pick(3)) {
        case 0: text.resize(Pick(text.size() + 1)); break;
        case 1:
            for (size_t n = 1 + Pick(6); n > 0 && !text.empty(); --n) text[Pick(text.size())] = char(Number(1, 255));
            break;
        default:
            for (size_t n = 1 + Pick(4); n > 0; --n) text.insert(text.empty() ? 0 : Pick(text.size()), pieces[Pick(10)]);
            break;
        }
        return text;
    }

    void MakeFiles() {
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));  // with settings.txt: libraries load at start
        std::filesystem::create_directories(Path("bad"));
        std::filesystem::create_directories(Path("saves"));
        for (const std::string& name : DemoFileNames()) {
            Bytes bytes;
            ASSERT_TRUE(ReadWholeFile(Path(name), bytes));
            const bool shp = name.find(".SHP") != std::string::npos, res = name.find(".RES") != std::string::npos;
            if (!shp && !res) continue;
            (shp ? ShpFiles : ResFiles).push_back(Path(name));
            for (int k = 0; k < 4; ++k) {
                const std::string bad = "bad/" + std::to_string(k) + "-" + name;
                WriteFile(bad, Corrupt(bytes));
                (shp ? ShpFiles : ResFiles).push_back(Path(bad));
            }
            if (shp) {
                ShpModel model;
                ASSERT_TRUE(model.LoadFromBytes(bytes));
                ObjModel obj;
                ExportObj(model, obj, float(Number(1, 200)));
                const std::string text = ObjFile().WriteText(obj);
                WriteText(name + ".obj", text);
                ObjFiles.push_back(Path(name + ".obj"));
                for (int k = 0; k < 3; ++k) {
                    const std::string bad = "bad/" + std::to_string(k) + "-" + name + ".obj";
                    WriteText(bad, CorruptText(text));
                    ObjFiles.push_back(Path(bad));
                }
            }
        }
        Odd = {Path("bad"), Path("no-such-file.shp"), Path("settings.txt"), Path("bad/missing/x")};
        // A picture for "Texture...": a 4 x 4 gradient, half of it transparent.
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {uint8_t(i * 16), 80, 200, uint8_t(i < 8 ? 255 : 0)});
        ASSERT_TRUE(WritePng(Path("paint.png"), rgba, 4, 4, 4, test::Checked()));
    }

    // ---------------------------------------------------------------- the widgets
    void CollectWidgets(FXWindow* w) {
        for (FXWindow* child = w->getFirst(); child; child = child->getNext()) {
            Widgets.push_back(child);
            CollectWidgets(child);
        }
    }
    // What a person could click now: enabled, shown with all its parents, and on the front page of
    // every tab book it lies in. The front page is taken from the book's current tab rather than
    // from whether the toolkit has laid the page out yet, which depends on the X server's timing
    // and would make a run differ from its replay.
    bool Reachable(FXWindow* w) const {
        if (!w->isEnabled()) return false;
        for (FXWindow* p = w; p && p != Window; p = p->getParent()) {
            FXWindow* parent = p->getParent();
            if (parent && parent->isMemberOf(FXMETACLASS(FXTabBook))) {
                if (p->isMemberOf(FXMETACLASS(FXTabItem))) continue;  // the tabs themselves
                if (parent->indexOfChild(p) != 2 * static_cast<FXTabBook*>(parent)->getCurrent() + 1) return false;
            } else if (!p->shown()) {
                return false;
            }
        }
        return true;
    }
    template <typename T>
    std::vector<T*> ReachableOf() const {
        std::vector<T*> found;
        for (FXWindow* w : Widgets)
            if (w->isMemberOf(FXMETACLASS(T)) && Reachable(w)) found.push_back(static_cast<T*>(w));
        return found;
    }
    // Widgets that talk to the window or one of its pages (or to nobody); the recent files' menu
    // entries talk to the toolkit's list of recent files.
    bool OursToPress(FXWindow* w) {
        FXObject* target = w->getTarget();
        return target == nullptr || target == Window || target == View() || target == Info() || target == Mats() ||
               target == Mats()->Browser() || target == Mats()->Editor();
    }

    long Notify(FXWindow* w, FXuint type, void* data) {
        if (!w->getTarget()) return 0;
        return w->getTarget()->handle(w, FXSEL(type, w->getSelector()), data);
    }

    std::string RandomText() {
        switch (Pick(7)) {
        case 0: return std::to_string(Number(-5, 300));
        case 1: return std::to_string(Number(-2147483648LL, 4294967296LL));
        case 2: return "";
        case 3: return std::string(size_t(Number(200, 400)), char('A' + Pick(26)));
        case 4: {
            std::string s;
            for (size_t n = Pick(20); n > 0; --n) s += char(Number(32, 126));
            return s;
        }
        case 5: return OneOf(std::vector<std::string>{"  -12abc", "0x1F", "1e9", "-0", "3.75", ".5", "+", "HULL",
                                                       "dummy", "AIRLOCKDOOR", "\t7", "99999999999999999999"});
        default: return std::to_string(Number(0, 20));
        }
    }

    // ---------------------------------------------------------------- dialogs
    // Queues the answer of the file dialog the command `id` runs; false for commands that run none.
    bool AnswerFileDialog(FXSelector id) {
        const bool cancel = Chance(10);
        std::string path;
        switch (id) {
        case GLTestWindow::ID_LOAD_SHP:
            path = Chance(85) ? OneOf(ShpFiles) : Chance(50) ? OneOf(Odd) : OneOf(ObjFiles);
            ++Count.ShpLoads;
            break;
        case GLTestWindow::ID_LOAD_OBJ:
            path = Chance(85) ? OneOf(ObjFiles) : Chance(50) ? OneOf(Odd) : OneOf(ShpFiles);
            ++Count.ObjLoads;
            break;
        case GLTestWindow::ID_SAVE_SHP:
            path = Chance(90) ? Path("saves/model-" + std::to_string(Pick(4)) + ".shp") : OneOf(Odd);
            ++Count.ShpSaves;
            break;
        case GLTestWindow::ID_SAVE_OBJ:
            path = Chance(90) ? Path("saves/model-" + std::to_string(Pick(4)) + ".obj") : OneOf(Odd);
            ++Count.ObjSaves;
            break;
        case GLTestWindow::ID_LOAD_GLTF:
            path = Chance(85) && !GltfFiles.empty() ? OneOf(GltfFiles) : Chance(50) ? OneOf(Odd) : OneOf(ShpFiles);
            ++Count.GltfLoads;
            break;
        case GLTestWindow::ID_SAVE_GLTF:
            path = Chance(90) ? Path("saves/model-" + std::to_string(Pick(4)) + (Chance(50) ? ".glb" : ".gltf"))
                              : OneOf(Odd);
            ++Count.GltfSaves;
            break;
        case GLTestWindow::ID_SET_HARDWAR_RES:
        case GLTestWindow::ID_SET_HARDUP_RES:
            path = Chance(60) ? Path(id == GLTestWindow::ID_SET_HARDWAR_RES ? "HardWar.RES" : "HardUp.RES")
                               : Chance(80) ? OneOf(ResFiles) : OneOf(Odd);
            ++Count.ArchiveChoices;
            break;
        default:
            return false;
        }
        ++Count.FileDialogs;
        if (cancel) ++Count.Cancelled;
        ChooseFile(cancel ? "" : path);
        // Saved files can be loaded later on.
        if (!cancel && id == GLTestWindow::ID_SAVE_SHP && path.find("/saves/") != std::string::npos) Remember(ShpFiles, path);
        if (!cancel && id == GLTestWindow::ID_SAVE_OBJ && path.find("/saves/") != std::string::npos) Remember(ObjFiles, path);
        if (!cancel && id == GLTestWindow::ID_SAVE_GLTF && path.find("/saves/") != std::string::npos) Remember(GltfFiles, path);
        return true;
    }
    static void Remember(std::vector<std::string>& list, const std::string& path) {
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    }

    // Queues a random answer for the modal dialog the command `id` to `target` runs; false for
    // commands that run none.
    bool AnswerModalDialog(FXObject* target, FXSelector id) {
        const bool selector = target == Info() && (id == FileInfoPanel::ID_MATERIAL_REPLACE || id == FileInfoPanel::ID_MATERIAL_ADD);
        const bool colour = target == Mats()->Editor() && id == RecordEditor::ID_PICK_COLOUR;
        if (!selector && !colour) return false;
        ++Count.Modals;
        const uint64_t choice = Rng();
        AnswerModal([choice](FXDialogBox& box) -> FXuint {
            const bool accept = choice % 3 != 0;
            if (auto* materials = dynamic_cast<MaterialSelectorDialog*>(&box)) {
                const int items = materials->MaterialList->getNumItems();
                if (items > 0 && choice % 5 != 0) materials->MaterialList->setCurrentItem(int((choice >> 8) % uint64_t(items)));
                if (!accept) return 0;
                materials->handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
                return 1;
            }
            if (auto* colours = dynamic_cast<ColourSelectorDialog*>(&box)) {
                for (int click = int((choice >> 4) % 3); click > 0; --click) {
                    FXEvent event;
                    event.type = SEL_LEFTBUTTONPRESS;
                    event.win_x = int((choice >> (8 + click * 9)) % 330) - 20;
                    event.win_y = int((choice >> (20 + click * 9)) % 330) - 20;
                    colours->handle(colours->ImageView, FXSEL(SEL_LEFTBUTTONPRESS, ColourSelectorDialog::ID_PALETTE), &event);
                }
                if (!accept) {
                    colours->handle(nullptr, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
                    return 0;
                }
                colours->handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
                return 1;
            }
            ADD_FAILURE() << "a modal dialog the monkey does not know: " << box.getTitle().text();
            return 0;
        });
        return true;
    }

    // Queues "Discard" or "Cancel" for the question the window command `id` asks before unsaved
    // work would be dropped; false when the command was cancelled there and asks for no file.
    bool AnswerUnsavedQuestion(FXSelector id) {
        bool asks = false;
        if (id == GLTestWindow::ID_LOAD_SHP || id == GLTestWindow::ID_LOAD_OBJ || id == GLTestWindow::ID_LOAD_GLTF)
            asks = Doc().IsModified(DocumentFile::Model);
        if (id == GLTestWindow::ID_SET_HARDWAR_RES || id == GLTestWindow::ID_SET_HARDUP_RES) {
            const std::string& other =
                id == GLTestWindow::ID_SET_HARDWAR_RES ? Window->HardUpResPath() : Window->HardWarResPath();
            asks = other.size() > 1 && (Doc().IsModified(0) || Doc().IsModified(1) || Doc().IsModified(2));
        }
        if (id == GLTestWindow::ID_EXIT) {
            // Kept running: the question is cancelled.
            if (Doc().AnyModified()) AnswerUnsaved(kUnsavedCancel);
            return false;
        }
        if (!asks) return true;
        const bool discard = Chance(70);
        AnswerUnsaved(discard ? kUnsavedDiscard : kUnsavedCancel);
        return discard;
    }

    // ---------------------------------------------------------------- actions
    void PressButton(FXWindow* button) {
        if (!OursToPress(button)) return;
        const FXSelector id = button->getSelector();
        FXObject* target = button->getTarget();
        if (target == Window && AnswerUnsavedQuestion(id)) AnswerFileDialog(id);
        // "Texture..." asks for a picture only when a record is shown and the palette is there.
        const bool texture = target == Mats() && id == MaterialsPanel::ID_PICK_TEXTURE;
        if (texture) ChooseFile(Chance(10) ? "" : Chance(75) ? Path("paint.png") : OneOf(Odd));
        const size_t dialogs = FileDialogs.size();
        AnswerModalDialog(target, id);
        if (target == Mats() && id >= MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN && id <= MaterialsPanel::ID_LIBRARY_SAVE_MOTHS2)
            ++Count.LibrarySaves;
        ++Count.Buttons;
        Trace("press", button, dynamic_cast<FXLabel*>(button) ? static_cast<FXLabel*>(button)->getText().text() : "");
        Notify(button, SEL_COMMAND, (void*)(FXuval)1);
        if (texture && FileDialogs.size() > dialogs) ++Count.FileDialogs;
        if (texture) DropFileAnswers();
        // A spin runs on the clock; to keep a run replayable from its seed the monkey gives it a
        // number of ticks itself and stops it again within the same action.
        if (target == View() && (id == ViewPanel::ID_SPIN || id == ViewPanel::ID_SPIN_IDLE) &&
            View()->Spinning()) {
            for (size_t tick = Pick(30); tick > 0; --tick) {
                if (id == ViewPanel::ID_SPIN) SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
                else SendTo(View(), nullptr, SEL_CHORE, ViewPanel::ID_SPIN_CHORE);
            }
            ++Count.Spins;
            CommandTo(View(), ViewPanel::ID_STOP);
        }
    }

    void Step() {
        switch (Pick(20)) {
        case 0: case 1: case 2: case 3: case 4: {  // buttons, arrow buttons
            std::vector<FXWindow*> buttons;
            for (FXButton* b : ReachableOf<FXButton>()) buttons.push_back(b);
            for (FXArrowButton* b : ReachableOf<FXArrowButton>()) buttons.push_back(b);
            if (!buttons.empty()) PressButton(OneOf(buttons));
            break;
        }
        case 5: case 6: {  // the commands that take files, which matter most
            const FXSelector ids[] = {GLTestWindow::ID_LOAD_SHP, GLTestWindow::ID_LOAD_OBJ, GLTestWindow::ID_SAVE_SHP,
                                      GLTestWindow::ID_SAVE_OBJ};
            FXButton* buttons[] = {Button(GLTestWindow::ID_LOAD_SHP), Button(GLTestWindow::ID_LOAD_OBJ), Button(GLTestWindow::ID_SAVE_SHP), Button(GLTestWindow::ID_SAVE_OBJ)};
            const size_t k = Chance(60) ? Pick(2) : Pick(4);
            if (Reachable(buttons[k]) && buttons[k]->getSelector() == ids[k]) PressButton(buttons[k]);
            break;
        }
        case 7: case 8: {
            auto checks = ReachableOf<FXCheckButton>();
            if (checks.empty()) break;
            FXCheckButton* check = OneOf(checks);
            ++Count.Checks;
            Trace("toggle", check);
            check->setCheck(!check->getCheck(), TRUE);  // as a click does: toggles and tells the target
            break;
        }
        case 9: case 10: {
            auto sliders = ReachableOf<FXSlider>();
            if (sliders.empty()) break;
            FXSlider* slider = OneOf(sliders);
            FXint lo = 0, hi = 0;
            slider->getRange(lo, hi);
            const FXint value = FXint(Number(lo, hi));
            slider->setValue(value);
            ++Count.Sliders;
            Trace("slide", slider, std::to_string(value));
            Notify(slider, SEL_CHANGED, (void*)(FXival)value);
            if (Chance(50)) Notify(slider, SEL_COMMAND, (void*)(FXival)value);
            break;
        }
        case 11: case 12: {
            auto lists = ReachableOf<FXList>();
            if (lists.empty()) break;
            FXList* list = OneOf(lists);
            if (list->getNumItems() == 0) break;
            const FXint item = FXint(Pick(size_t(list->getNumItems())));
            ++Count.ListClicks;
            Trace("click", list, std::to_string(item) + "/" + std::to_string(list->getNumItems()));
            list->killSelection(FALSE);
            list->selectItem(item, FALSE);
            list->setCurrentItem(item, TRUE);
            Notify(list, SEL_CLICKED, (void*)(FXival)item);
            Notify(list, SEL_COMMAND, (void*)(FXival)item);
            break;
        }
        case 13: case 14: case 15: case 16: {
            auto fields = ReachableOf<FXTextField>();
            if (fields.empty()) break;
            ++Count.FieldEdits;
            FXTextField* field = OneOf(fields);
            const std::string text = RandomText();
            Trace("type", field, text.substr(0, 20));
            Type(field, text, Chance(60));
            break;
        }
        default: {  // a tab of the main book or of the library book
            std::vector<FXTabBook*> books;
            for (FXTabBook* book : ReachableOf<FXTabBook>()) books.push_back(book);
            if (books.empty()) break;
            FXTabBook* book = OneOf(books);
            std::vector<FXint> tabs;
            for (FXint i = 0; i * 2 < book->numChildren(); ++i)
                if (book->childAtIndex(i * 2)->isEnabled()) tabs.push_back(i);
            if (tabs.empty()) break;
            ++Count.TabSwitches;
            const FXint tab = OneOf(tabs);
            Trace("tab", book, std::to_string(tab));
            book->setCurrent(tab, TRUE);
            break;
        }
        }
        ++Count.Actions;
        Refresh();  // the event loop runs between two actions: updates, layout, paints, spin ticks
    }
};

TEST_F(MonkeyTest, ThousandsOfRandomActionsLeaveAWindowWhoseModelStillSavesAndLoads) {
    const uint64_t seed = EnvNumber("MOLDRAKE_MONKEY_SEED", uint64_t(std::random_device{}()) ^
                                                                uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    const uint64_t actions = EnvNumber("MOLDRAKE_MONKEY_ACTIONS", 2000);
    std::printf("[ monkey   ] seed %llu (replay with MOLDRAKE_MONKEY_SEED=%llu), %llu actions\n",
                (unsigned long long)seed, (unsigned long long)seed, (unsigned long long)actions);
    std::fflush(stdout);
    RecordProperty("MonkeySeed", std::to_string(seed));
    Rng.seed(seed);

    MakeFiles();
    if (HasFatalFailure()) return;
    OpenWindow();
    CollectWidgets(Window);
    ASSERT_TRUE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());  // the demo archives opened at start

    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < actions && !HasFailure(); ++i) Step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Count.Messages = int(Messages.size());

    // No spin is left running (the monkey stops each one); the model must save and load back.
    EXPECT_FALSE(View()->Spinning());
    const size_t messagesBefore = Messages.size();
    ChooseFile(Path("final.shp"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    // The save first commits what was left typed in a field; junk typed there is refused with
    // a message ("Min z keeps 113: ... is not a number."). Any other message is a failed save.
    for (size_t m = messagesBefore; m < Messages.size(); ++m)
        EXPECT_NE(Messages[m].find(" keeps "), std::string::npos) << Messages[m];
    ShpModel saved;
    ASSERT_TRUE(saved.Load(Path("final.shp"))) << saved.ShpLoadError;
    EXPECT_EQ(saved.NumSurfaces, Model().NumSurfaces);
    EXPECT_EQ(saved.NumVertices, Model().NumVertices);
    EXPECT_EQ(saved.NumMaterials, Model().NumMaterials);
    // And the window loads it again (the button is enabled: the libraries were loaded at start).
    const uint16_t surfaces = Model().NumSurfaces;
    ChooseFile(Path("final.shp"));
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    EXPECT_EQ(Model().NumSurfaces, surfaces);
    Bytes again;
    ASSERT_TRUE(ReadWholeFile(Path("final.shp"), again));
    Bytes resaved = ModelBytes();
    // Bytes 56 to 59 hold the load marker: 0 in a model built by "Load Obj", -1 once it has been
    // loaded from a file. Everything else must come back byte for byte.
    ASSERT_EQ(resaved.size(), again.size());
    ASSERT_GE(again.size(), 60u);
    EXPECT_EQ(Bytes(resaved.begin() + 56, resaved.begin() + 60), Bytes(4, 0xFF));
    std::fill(resaved.begin() + 56, resaved.begin() + 60, 0);
    std::fill(again.begin() + 56, again.begin() + 60, 0);
    EXPECT_EQ(resaved, again);

    std::printf("[ monkey   ] seed %llu: %d actions in %.1f s (%d buttons, %d check buttons, %d sliders, %d list clicks, "
                "%d field edits, %d tab switches, %d spins); %d file dialogs (%d cancelled), %d modal dialogs; loads: %d SHP, "
                "%d OBJ, %d glTF, %d archive choices; saves: %d SHP, %d OBJ, %d glTF, %d libraries; %d messages shown\n",
                (unsigned long long)seed, Count.Actions, seconds, Count.Buttons, Count.Checks, Count.Sliders,
                Count.ListClicks, Count.FieldEdits, Count.TabSwitches, Count.Spins, Count.FileDialogs, Count.Cancelled, Count.Modals,
                Count.ShpLoads, Count.ObjLoads, Count.GltfLoads, Count.ArchiveChoices, Count.ShpSaves, Count.ObjSaves,
                Count.GltfSaves, Count.LibrarySaves, Count.Messages);
    std::fflush(stdout);
    if (HasFailure()) std::printf("[ monkey   ] FAILED: replay with MOLDRAKE_MONKEY_SEED=%llu\n", (unsigned long long)seed);
}

}  // namespace
}  // namespace moldrake::testing
