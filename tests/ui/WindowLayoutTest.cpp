// The window's layout at every size from its minimum up, on every page: nothing overlaps, nothing
// is cut, and the height the window has beyond its minimum goes to the lists, not into gaps.
#include <functional>
#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "ui/GuiHarness.h"

// After the toolkit: X11's macros would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace moldrake::testing {
namespace {

class WindowLayoutTest : public GuiTest {
protected:
    // The demo set in the working folder: libraries loaded at start, DEMOSHIP.SHP opened.
    void OpenDemoShip() {
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
        ASSERT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
        ASSERT_TRUE(Mats()->TabItem()->isEnabled());
    }

    void SetSize(FXint width, FXint height) {
        Window->resize(width, height);
        Refresh();
        LayOut();
    }

    void ShowPage(int page) {
        Window->TabBook()->setCurrent(page);
        Refresh();
        LayOut();
    }

    // Every fault of the layout of what is shown: a widget smaller than it needs (its text, its
    // rows or its children cut), a widget running out of its frame, two widgets that overlap.
    std::vector<std::string> LayoutFaults() {
        std::vector<std::string> faults;
        CheckChildren(Window, faults);
        return faults;
    }

    static std::string Describe(FXWindow* w) {
        std::string text;
        if (auto* label = dynamic_cast<FXLabel*>(w)) text = label->getText().text();
        if (auto* field = dynamic_cast<FXTextField*>(w)) text = field->getText().text();
        return std::string(w->getClassName()) + " \"" + text + "\" in " + w->getParent()->getClassName();
    }

    static void CheckChildren(FXWindow* parent, std::vector<std::string>& faults) {
        // A list's scroll bars are its own business.
        if (parent->isMemberOf(FXMETACLASS(FXScrollArea))) return;
        std::vector<FXWindow*> shown;
        for (FXWindow* w = parent->getFirst(); w; w = w->getNext()) {
            if (!w->shown()) continue;
            shown.push_back(w);
            const FXuint hints = w->getLayoutHints();
            if (!(hints & LAYOUT_FIX_WIDTH) && w->getWidth() < w->getDefaultWidth())
                faults.push_back(Describe(w) + " is " + std::to_string(w->getWidth()) + " wide, needs " +
                                 std::to_string(w->getDefaultWidth()));
            if (!(hints & LAYOUT_FIX_HEIGHT) && w->getHeight() < w->getDefaultHeight())
                faults.push_back(Describe(w) + " is " + std::to_string(w->getHeight()) + " high, needs " +
                                 std::to_string(w->getDefaultHeight()));
            if (w->getX() < 0 || w->getY() < 0 || w->getX() + w->getWidth() > parent->getWidth() ||
                w->getY() + w->getHeight() > parent->getHeight())
                faults.push_back(Describe(w) + " runs out of its frame");
            CheckChildren(w, faults);
        }
        // A tab book's items overlap the frame of their page on purpose.
        if (parent->isMemberOf(FXMETACLASS(FXTabBook))) return;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                FXWindow *a = shown[i], *b = shown[j];
                if (a->getX() < b->getX() + b->getWidth() && b->getX() < a->getX() + a->getWidth() &&
                    a->getY() < b->getY() + b->getHeight() && b->getY() < a->getY() + a->getHeight())
                    faults.push_back(Describe(a) + " overlaps " + Describe(b));
            }
    }

    // The minimum size the window manager was told.
    bool MinimumSizeHint(FXint& width, FXint& height) {
        auto* display = static_cast<Display*>(App()->getDisplay());
        XSync(display, False);
        XSizeHints hints;
        long supplied = 0;
        if (!XGetWMNormalHints(display, Window->id(), &hints, &supplied) || !(hints.flags & PMinSize)) return false;
        width = hints.min_width;
        height = hints.min_height;
        return true;
    }
};

TEST_F(WindowLayoutTest, NothingOverlapsOrIsCutFromTheMinimumSizeUp) {
    OpenDemoShip();
    const FXint minWidth = Window->getDefaultWidth(), minHeight = Window->getDefaultHeight();
    // The starting size holds everything.
    EXPECT_LE(minWidth, 800);
    EXPECT_LE(minHeight, 600);
    struct Size {
        FXint width, height;
    } sizes[] = {{minWidth, minHeight}, {800, 600}, {1280, 870}, {1280, 900}, {700, 500}};
    for (const Size& size : sizes) {
        SetSize(size.width, size.height);
        // Never smaller than its minimum: asked for 700 × 500, it stays at the minimum.
        EXPECT_EQ(Window->getWidth(), std::max(size.width, minWidth));
        EXPECT_EQ(Window->getHeight(), std::max(size.height, minHeight));
        for (int page = 0; page < 4; ++page) {
            ShowPage(page);
            for (const std::string& fault : LayoutFaults())
                ADD_FAILURE() << "at " << size.width << " x " << size.height << ", page " << page << ": " << fault;
        }
    }
}

TEST_F(WindowLayoutTest, TheMinimumSizeIsToldToTheWindowManagerAndFollowsWhatThePagesNeed) {
    OpenDemoShip();
    EXPECT_FALSE(Window->getDecorations() & DECOR_SHRINKABLE);
    SetSize(800, 600);
    FXint width = 0, height = 0;
    ASSERT_TRUE(MinimumSizeHint(width, height));
    EXPECT_EQ(width, Window->getDefaultWidth());
    EXPECT_EQ(height, Window->getDefaultHeight());

    // A header of big numbers needs a wider page: the window grows to it, and the minimum with it.
    ShpModel model = Model();
    model.Header.MaterialOffset = -2147483647;
    model.Header.PointsOffset = -2147483647;
    model.Header.FileSize = -2147483647;
    model.Vertices[0] = model.Vertices[1] = model.Vertices[2] = -32768;
    Show(model);
    ShowPage(1);
    EXPECT_GT(Window->getDefaultWidth(), 800);
    EXPECT_EQ(Window->getWidth(), Window->getDefaultWidth());
    ASSERT_TRUE(MinimumSizeHint(width, height));
    EXPECT_EQ(width, Window->getDefaultWidth());
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << fault;
}

// Every pixel of height the window gains goes to the lists of the two list pages.
TEST_F(WindowLayoutTest, ListsGrowWithTheWindow) {
    OpenDemoShip();
    FXList* surfaceLists[3] = {Info()->SurfaceIndicesList(), Info()->SurfaceTexCoordsList(),
                               Info()->SurfaceNormalsList()};
    struct Heights {
        FXint window, surfaceLists, materialList, materialListWidth, libraryList;
    };
    auto measure = [&](FXint width, FXint height) {
        SetSize(width, height);
        Heights h{Window->getHeight(), 0, 0, 0, 0};
        ShowPage(1);
        for (FXList* list : surfaceLists) h.surfaceLists += list->getHeight();
        h.materialList = Info()->MaterialList()->getHeight();
        h.materialListWidth = Info()->MaterialList()->getWidth();
        ShowPage(2);
        h.libraryList = Mats()->LibraryList(0)->getHeight();
        return h;
    };
    const Heights least = measure(Window->getDefaultWidth(), Window->getDefaultHeight());
    for (FXList* list : surfaceLists) EXPECT_GE(list->getHeight(), list->getDefaultHeight());
    Heights before = least;
    for (const Heights& now : {measure(800, 600), measure(1280, 870), measure(1280, 900)}) {
        const FXint gained = now.window - before.window;
        ASSERT_GT(gained, 0);
        EXPECT_EQ(now.surfaceLists - before.surfaceLists, gained);
        EXPECT_EQ(now.materialList - before.materialList, gained);
        EXPECT_EQ(now.libraryList - before.libraryList, gained);
        EXPECT_GE(now.materialListWidth, before.materialListWidth);
        before = now;
    }
    // At 1280 × 870 each surface list shows at least twice the rows it shows at the minimum.
    EXPECT_GE(measure(1280, 870).surfaceLists, 2 * least.surfaceLists);
}

}  // namespace
}  // namespace moldrake::testing
