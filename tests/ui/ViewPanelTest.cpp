// The "&3d View" tab's widgets and the spin.
#include <GL/gl.h>

#include "demo/DemoData.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {

using ViewPanelTest = GuiTest;

// Checks the initial wiring. Every control targets the panel with its own selector, so a handler
// added to ViewPanel must keep these ids, labels and starting values.
TEST_F(ViewPanelTest, StartsWithItsControlsInTheirFirstState) {
    OpenWindow();
    // Held once so that each control's target can be compared with this one panel by pointer.
    ViewPanel* view = View();
    EXPECT_STREQ(View()->TabItem()->getText().text(), "3d View");
    ASSERT_NE(View()->Canvas(), nullptr);
    EXPECT_EQ(View()->Canvas()->getTarget(), view);
    EXPECT_EQ(View()->Canvas()->getSelector(), FXSelector(ViewPanel::ID_CANVAS));
    // The visual is asked for both double buffering and stereo, so the flags hold the request
    // whatever the display grants.
    EXPECT_EQ(View()->GlVisual()->getFlags() & (VISUAL_DOUBLEBUFFER | VISUAL_STEREO), FXuint(VISUAL_DOUBLEBUFFER | VISUAL_STEREO));
    EXPECT_TRUE(View()->GlVisual()->isDoubleBuffer());  // Xvfb has no stereo visual; double buffering remains

    struct Check {
        FXCheckButton* button;
        const char* text;
        FXSelector id;
        bool checked;
    };
    // One row per check button: the widget, its label, its selector and whether it starts checked.
    // Textured and ZFighting start on; the other three start off.
    const Check checks[] = {
        {View()->ShowBoundsCheck(), "Show Bounding Box", ViewPanel::ID_SHOW_BOUNDS, false},
        {View()->WireFrameCheck(), "WireFrame", ViewPanel::ID_WIREFRAME, false},
        {View()->TexturedCheck(), "Textured", ViewPanel::ID_TEXTURED, true},
        {View()->BackFacesCheck(), "View BackFaces", ViewPanel::ID_BACKFACES, false},
        {View()->ZFightingCheck(), "View ZFighting Polys", ViewPanel::ID_ZFIGHTING, true},
    };
    for (const Check& c : checks) {
        EXPECT_STREQ(c.button->getText().text(), c.text);
        EXPECT_EQ(c.button->getSelector(), c.id) << c.text;
        EXPECT_EQ(c.button->getTarget(), view) << c.text;
        EXPECT_EQ(c.button->getCheck() != FALSE, c.checked) << c.text;
        EXPECT_TRUE(c.button->isEnabled()) << c.text;
    }

    struct Slider {
        FXSlider* slider;
        FXSelector id;
        int low, high, value;
        bool vertical;
    };
    // Pitch and yaw run from -18000 to 18000, so a 2-degree spin tick moves the slider by 200
    // units. Only yaw is horizontal.
    const Slider sliders[] = {
        {View()->ZoomSlider(), ViewPanel::ID_ZOOM, 0, 2000, 300, true},
        {View()->PitchSlider(), ViewPanel::ID_PITCH, -18000, 18000, 1000, true},
        {View()->YawSlider(), ViewPanel::ID_YAW, -18000, 18000, 1000, false},
    };
    for (const Slider& s : sliders) {
        int low = 0, high = 0;
        s.slider->getRange(low, high);
        EXPECT_EQ(low, s.low);
        EXPECT_EQ(high, s.high);
        EXPECT_EQ(s.slider->getValue(), s.value);
        EXPECT_EQ(s.slider->getSelector(), s.id);
        EXPECT_EQ((s.slider->getSliderStyle() & SLIDER_VERTICAL) != 0, s.vertical);
    }

    EXPECT_STREQ(View()->SpinButton()->getText().text(), "Spin");
    EXPECT_EQ(View()->SpinButton()->getSelector(), FXSelector(ViewPanel::ID_SPIN));
    EXPECT_FALSE(View()->Spinning());
    // No spin timer is armed before Spin is pressed.
    EXPECT_FALSE(App()->hasTimeout(view, ViewPanel::ID_SPIN_TIMER));
}

TEST_F(ViewPanelTest, SpinButtonStartsTheTimerAndTurnsIntoStop) {
    OpenWindow();
    // The command carries the spin button as its sender, as a click would.
    CommandTo(View(), ViewPanel::ID_SPIN, View()->SpinButton());
    EXPECT_TRUE(View()->Spinning());
    EXPECT_TRUE(View()->SpinTimerPending());
    EXPECT_TRUE(App()->hasTimeout(View(), ViewPanel::ID_SPIN_TIMER));
    // The relabel is checked after Refresh, which runs the update pass. From then on the same
    // button sends ID_STOP instead of ID_SPIN.
    Refresh();
    EXPECT_STREQ(View()->SpinButton()->getText().text(), "Stop");
    EXPECT_EQ(View()->SpinButton()->getSelector(), FXSelector(ViewPanel::ID_STOP));

    CommandTo(View(), ViewPanel::ID_STOP, View()->SpinButton());
    EXPECT_FALSE(View()->Spinning());
    EXPECT_FALSE(View()->SpinTimerPending());
    EXPECT_FALSE(App()->hasTimeout(View(), ViewPanel::ID_SPIN_TIMER));
    // Read after Stop and before Refresh, so the test shows that the update pass does not move the
    // slider.
    const int yaw = View()->YawSlider()->getValue();
    Refresh();
    EXPECT_STREQ(View()->SpinButton()->getText().text(), "Spin");
    EXPECT_EQ(View()->SpinButton()->getSelector(), FXSelector(ViewPanel::ID_SPIN));
    EXPECT_EQ(View()->YawSlider()->getValue(), yaw) << "the slider stays where the spin left it";
}

TEST_F(ViewPanelTest, TimerTicksTurnTheYawSliderAndWrapAround) {
    OpenWindow();
    CommandTo(View(), ViewPanel::ID_SPIN, View()->SpinButton());
    ASSERT_EQ(View()->YawSlider()->getValue(), 1000);
    // The timeout is delivered by hand with no sender, as the timer would deliver it. One tick
    // adds 200 to the slider, taking it from 1000 to 1200.
    SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
    EXPECT_EQ(View()->YawSlider()->getValue(), 1200);
    // While the view is in front, the tick goes straight to the slider and leaves nothing in the
    // pending angle.
    EXPECT_EQ(View()->SpinAngle(), 0.0);
    EXPECT_TRUE(App()->hasTimeout(View(), ViewPanel::ID_SPIN_TIMER)) << "re-armed";

    // Wrap case: 17900 + 200 = 18100 passes the 18000 top, and taking off 36000 gives -17900.
    View()->YawSlider()->setValue(17900);
    SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
    EXPECT_EQ(View()->YawSlider()->getValue(), -17900);

    View()->YawSlider()->setValue(-500);  // moved by hand: the spin continues from there
    SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
    // From -500 the tick gives -300, so the step is added to the slider's current value.
    EXPECT_EQ(View()->YawSlider()->getValue(), -300);
    CommandTo(View(), ViewPanel::ID_STOP, View()->SpinButton());
    EXPECT_FALSE(App()->hasTimeout(View(), ViewPanel::ID_SPIN_TIMER));
}

TEST_F(ViewPanelTest, SpinWhileAnotherTabIsInFrontIsAppliedAtTheNextDraw) {
    OpenWindow();
    // With tab 1 in front the view is hidden, so each tick adds 2 degrees to SpinAngle (3 ticks
    // give 6.0) and the slider is left alone.
    Window->TabBook()->setCurrent(1);
    for (int tick = 0; tick < 3; ++tick) SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
    EXPECT_EQ(View()->YawSlider()->getValue(), 1000);
    EXPECT_EQ(View()->SpinAngle(), 6.0);
    for (int tick = 0; tick < 178; ++tick) SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);
    // 181 ticks in all make 362 degrees. One full turn is dropped, leaving 2.0.
    EXPECT_EQ(View()->SpinAngle(), 2.0) << "kept at most 360 degrees";

    Window->TabBook()->setCurrent(0);
    // A draw with the view in front turns the pending 2 degrees into 200 slider units (1000 to
    // 1200) and clears the angle.
    View()->DrawScene();
    EXPECT_EQ(View()->YawSlider()->getValue(), 1200);
    EXPECT_EQ(View()->SpinAngle(), 0.0);
    CommandTo(View(), ViewPanel::ID_STOP, View()->SpinButton());
}

TEST_F(ViewPanelTest, IdleSpinRunsOnAChoreAndDisablesItsSender) {
    OpenWindow();
    // This button, aimed at ID_SPIN_IDLE, gets its enabled state from the panel through SEL_UPDATE
    // with itself as sender.
    auto* starter = new FXButton(Window, "Idle spin", nullptr, View(), ViewPanel::ID_SPIN_IDLE);
    SendTo(View(), starter, SEL_UPDATE, ViewPanel::ID_SPIN_IDLE);
    EXPECT_TRUE(starter->isEnabled());

    CommandTo(View(), ViewPanel::ID_SPIN_IDLE, starter);
    EXPECT_TRUE(View()->Spinning());
    // The idle spin steps on a chore rather than on the spin timer.
    EXPECT_TRUE(App()->hasChore(View(), ViewPanel::ID_SPIN_CHORE));
    SendTo(View(), starter, SEL_UPDATE, ViewPanel::ID_SPIN_IDLE);
    EXPECT_FALSE(starter->isEnabled());

    // A chore tick steps the yaw by the same 200 as a timer tick and schedules the next chore.
    SendTo(View(), nullptr, SEL_CHORE, ViewPanel::ID_SPIN_CHORE);
    EXPECT_EQ(View()->YawSlider()->getValue(), 1200);
    EXPECT_TRUE(App()->hasChore(View(), ViewPanel::ID_SPIN_CHORE)) << "re-armed";

    CommandTo(View(), ViewPanel::ID_STOP, View()->SpinButton());
    // Stop removes the chore as well as the timer, and the next update enables the starter again.
    EXPECT_FALSE(App()->hasChore(View(), ViewPanel::ID_SPIN_CHORE));
    SendTo(View(), starter, SEL_UPDATE, ViewPanel::ID_SPIN_IDLE);
    EXPECT_TRUE(starter->isEnabled());
}

TEST_F(ViewPanelTest, ConfigureSetsTheViewportToTheCanvasSize) {
    OpenWindow();
    Window->resize(900, 650);
    Refresh();
    ASSERT_TRUE(View()->Canvas()->makeCurrent());
    // The viewport is forced to 1x1 first, so only the configure handler can bring it back to the
    // canvas size.
    glViewport(0, 0, 1, 1);
    View()->Canvas()->makeNonCurrent();

    // Sent as the toolkit sends it on a resize, with the canvas as sender.
    SendTo(View(), View()->Canvas(), SEL_CONFIGURE, ViewPanel::ID_CANVAS);
    ASSERT_TRUE(View()->Canvas()->makeCurrent());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    View()->Canvas()->makeNonCurrent();
    EXPECT_GT(View()->Canvas()->getWidth(), 562);
    EXPECT_EQ(viewport[2], View()->Canvas()->getWidth());
    EXPECT_EQ(viewport[3], View()->Canvas()->getHeight());
}

}  // namespace moldrake::testing

namespace moldrake::testing {

// The view resized while another tab is in front draws at its size when it shows. It used to make
// its context current while hidden (the viewport set on each resize, the lists rebuilt for a model
// opened) and to wait for an exposure when it came back, which the display need not send: the
// frame shown kept an old size, with the other tab's pixels around it. Hidden, the view leaves its
// context alone; brought to the front, it draws at the canvas's size.
TEST_F(ViewTest, ResizedBehindAnotherTabItDrawsAtItsSizeWhenItShows) {
    // The demo model files must be written to the working folder before either model can be
    // opened.
    ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOSHIP.SHP")));
    View()->FrameModel();
    Refresh();
    // The viewport of the shown view is kept as the baseline that work done while the view is
    // hidden must leave unchanged.
    GLint shownViewport[4] = {};
    ASSERT_TRUE(View()->Canvas()->makeCurrent());
    glGetIntegerv(GL_VIEWPORT, shownViewport);
    View()->Canvas()->makeNonCurrent();
    ASSERT_EQ(shownViewport[2], View()->Canvas()->getWidth());

    FXTabBook* book = Window->TabBook();
    // The tab book's children alternate between tab item and page, so child 6 is the fourth tab's
    // item and tab 3 comes to the front.
    book->handle(book->childAtIndex(6), FXSEL(SEL_COMMAND, FXTabBar::ID_OPEN_ITEM), nullptr);  // Import/Export
    Refresh();
    ASSERT_EQ(book->getCurrent(), 3);
    // Three resizes while the view is hidden, each followed by the configure message.
    for (const auto& [width, height] : {std::pair{1280, 870}, {700, 500}, {1000, 700}}) {
        Window->resize(width, height);
        Refresh();
        // What the toolkit sends when the canvas's window changes size.
        SendTo(View(), View()->Canvas(), SEL_CONFIGURE, ViewPanel::ID_CANVAS);
    }
    // Opening a second model while the view is hidden must leave the scene marked invalid rather
    // than rebuild its lists in the context.
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOCUBE.SHP")));
    Refresh();
    EXPECT_FALSE(View()->SceneValid()) << "the lists were rebuilt while the view was hidden";
    GLint viewport[4] = {};
    ASSERT_TRUE(View()->Canvas()->makeCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    View()->Canvas()->makeNonCurrent();
    // An unchanged viewport shows that neither the configures nor the model change made the
    // context current.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(shownViewport, shownViewport + 4))
        << "the context was used while the view was hidden";

    // The tab is pressed; the toolkit lays the window out in its chore (no exposure need follow).
    book->handle(book->childAtIndex(0), FXSEL(SEL_COMMAND, FXTabBar::ID_OPEN_ITEM), nullptr);  // 3d View
    // The layout chore is delivered by hand because the test runs no event loop. No exposure is
    // sent, so the view has to draw from this path alone.
    Window->handle(Window, FXSEL(SEL_CHORE, FXShell::ID_LAYOUT), nullptr);
    Refresh();
    EXPECT_TRUE(View()->SceneValid());
    // The screen after the tab comes back is compared pixel by pixel with a draw made now at the
    // canvas's size. A stale size or another tab's pixels show up as differences.
    const CanvasImage shown = ReadCanvas();
    const CanvasImage fresh = Draw();
    ASSERT_EQ(shown.Width, View()->Canvas()->getWidth());
    int differing = 0;
    for (size_t i = 0; i < shown.Pixels.size(); ++i) differing += shown.Pixels[i] != fresh.Pixels[i];
    EXPECT_EQ(differing, 0) << "what shows is not the view drawn at its size";
}

}  // namespace moldrake::testing
