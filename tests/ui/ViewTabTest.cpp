// The "&3d View" tab's widgets and the spin.
#include <GL/gl.h>

#include "ui/ViewTestFixture.h"

namespace moldrake::testing {

using ViewTabTest = GuiTest;

// The same starting state as the panel test, checked on GLTestWindow itself: the controls are
// fields of the window, and each targets the window.
TEST_F(ViewTabTest, StartsWithItsControlsInTheirFirstState) {
    OpenWindow();
    GLTestWindow& w = *Window;
    EXPECT_STREQ(w.ViewTab->getText().text(), "3d View");
    ASSERT_NE(w.Canvas, nullptr);
    EXPECT_EQ(w.Canvas->getTarget(), &w);
    EXPECT_EQ(w.Canvas->getSelector(), FXSelector(GLTestWindow::ID_CANVAS));
    // The request keeps both flags even where the display grants only double buffering.
    EXPECT_EQ(w.GlVisual->getFlags() & (VISUAL_DOUBLEBUFFER | VISUAL_STEREO), FXuint(VISUAL_DOUBLEBUFFER | VISUAL_STEREO));
    EXPECT_TRUE(w.GlVisual->isDoubleBuffer());  // Xvfb has no stereo visual; double buffering remains

    struct Check {
        FXCheckButton* button;
        const char* text;
        FXSelector id;
        bool checked;
    };
    // Each row is the button, its label, its selector and its starting check. Only Textured and
    // ZFighting begin checked.
    const Check checks[] = {
        {w.ShowBoundsCheck, "Show Bounding Box", GLTestWindow::ID_SHOW_BOUNDS, false},
        {w.WireFrameCheck, "WireFrame", GLTestWindow::ID_WIREFRAME, false},
        {w.TexturedCheck, "Textured", GLTestWindow::ID_TEXTURED, true},
        {w.BackFacesCheck, "View BackFaces", GLTestWindow::ID_BACKFACES, false},
        {w.ZFightingCheck, "View ZFighting Polys", GLTestWindow::ID_ZFIGHTING, true},
    };
    for (const Check& c : checks) {
        EXPECT_STREQ(c.button->getText().text(), c.text);
        EXPECT_EQ(c.button->getSelector(), c.id) << c.text;
        EXPECT_EQ(c.button->getTarget(), &w) << c.text;
        EXPECT_EQ(c.button->getCheck() != FALSE, c.checked) << c.text;
        EXPECT_TRUE(c.button->isEnabled()) << c.text;
    }

    struct Slider {
        FXSlider* slider;
        FXSelector id;
        int low, high, value;
        bool vertical;
    };
    // Zoom runs from 0 to 2000 starting at 300. Pitch and yaw run from -18000 to 18000 starting at
    // 1000, and only yaw is horizontal.
    const Slider sliders[] = {
        {w.ZoomSlider, GLTestWindow::ID_ZOOM, 0, 2000, 300, true},
        {w.PitchSlider, GLTestWindow::ID_PITCH, -18000, 18000, 1000, true},
        {w.YawSlider, GLTestWindow::ID_YAW, -18000, 18000, 1000, false},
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

    EXPECT_STREQ(w.SpinButton->getText().text(), "Spin");
    EXPECT_EQ(w.SpinButton->getSelector(), FXSelector(GLTestWindow::ID_SPIN));
    // Spinning is an integer here: 0 when stopped and 1 once a spin starts.
    EXPECT_EQ(w.Spinning, 0);
    EXPECT_FALSE(App()->hasTimeout(&w, GLTestWindow::ID_SPIN_TIMER));
}

TEST_F(ViewTabTest, SpinButtonStartsTheTimerAndTurnsIntoStop) {
    OpenWindow();
    Command(GLTestWindow::ID_SPIN, Window->SpinButton);
    EXPECT_EQ(Window->Spinning, 1);
    // SpinTimer is tested for truth. It is set while the timer is armed and cleared by Stop.
    EXPECT_TRUE(Window->SpinTimer);
    EXPECT_TRUE(App()->hasTimeout(Window, GLTestWindow::ID_SPIN_TIMER));
    Refresh();
    EXPECT_STREQ(Window->SpinButton->getText().text(), "Stop");
    // After the update pass the one button sends ID_STOP. After Stop and another pass it sends
    // ID_SPIN again.
    EXPECT_EQ(Window->SpinButton->getSelector(), FXSelector(GLTestWindow::ID_STOP));

    Command(GLTestWindow::ID_STOP, Window->SpinButton);
    EXPECT_EQ(Window->Spinning, 0);
    EXPECT_FALSE(Window->SpinTimer);
    EXPECT_FALSE(App()->hasTimeout(Window, GLTestWindow::ID_SPIN_TIMER));
    const int yaw = Window->YawSlider->getValue();
    Refresh();
    EXPECT_STREQ(Window->SpinButton->getText().text(), "Spin");
    EXPECT_EQ(Window->SpinButton->getSelector(), FXSelector(GLTestWindow::ID_SPIN));
    EXPECT_EQ(Window->YawSlider->getValue(), yaw) << "the slider stays where the spin left it";
}

TEST_F(ViewTabTest, TimerTicksTurnTheYawSliderAndWrapAround) {
    OpenWindow();
    Command(GLTestWindow::ID_SPIN, Window->SpinButton);
    ASSERT_EQ(Window->YawSlider->getValue(), 1000);
    // Send delivers to the window with no sender. Each tick is 2 degrees, which is 200 slider
    // units.
    Send(nullptr, SEL_TIMEOUT, GLTestWindow::ID_SPIN_TIMER);
    EXPECT_EQ(Window->YawSlider->getValue(), 1200);
    EXPECT_EQ(Window->SpinAngle, 0.0);
    EXPECT_TRUE(App()->hasTimeout(Window, GLTestWindow::ID_SPIN_TIMER)) << "re-armed";

    // 17900 + 200 = 18100 exceeds 18000, so it wraps by 36000 to -17900.
    Window->YawSlider->setValue(17900);
    Send(nullptr, SEL_TIMEOUT, GLTestWindow::ID_SPIN_TIMER);
    EXPECT_EQ(Window->YawSlider->getValue(), -17900);

    Window->YawSlider->setValue(-500);  // moved by hand: the spin continues from there
    // From -500 the tick gives -300, because the step is added to the slider's current value.
    Send(nullptr, SEL_TIMEOUT, GLTestWindow::ID_SPIN_TIMER);
    EXPECT_EQ(Window->YawSlider->getValue(), -300);
    Command(GLTestWindow::ID_STOP, Window->SpinButton);
    EXPECT_FALSE(App()->hasTimeout(Window, GLTestWindow::ID_SPIN_TIMER));
}

TEST_F(ViewTabTest, SpinWhileAnotherTabIsInFrontIsAppliedAtTheNextDraw) {
    OpenWindow();
    // With tab 1 in front, 3 ticks only add 6.0 to SpinAngle. 178 more make 362, which is reduced
    // to 2.0.
    Window->TabBook->setCurrent(1);
    for (int tick = 0; tick < 3; ++tick) Send(nullptr, SEL_TIMEOUT, GLTestWindow::ID_SPIN_TIMER);
    EXPECT_EQ(Window->YawSlider->getValue(), 1000);
    EXPECT_EQ(Window->SpinAngle, 6.0);
    for (int tick = 0; tick < 178; ++tick) Send(nullptr, SEL_TIMEOUT, GLTestWindow::ID_SPIN_TIMER);
    EXPECT_EQ(Window->SpinAngle, 2.0) << "kept at most 360 degrees";

    Window->TabBook->setCurrent(0);
    // Drawing in front applies the 2 pending degrees as 200 slider units and sets SpinAngle back
    // to zero.
    Window->DrawScene();
    EXPECT_EQ(Window->YawSlider->getValue(), 1200);
    EXPECT_EQ(Window->SpinAngle, 0.0);
    Command(GLTestWindow::ID_STOP, Window->SpinButton);
}

TEST_F(ViewTabTest, IdleSpinRunsOnAChoreAndDisablesItsSender) {
    OpenWindow();
    // The starter is a child of the window aimed at ID_SPIN_IDLE, so its enabled state comes from
    // the window's update handler.
    auto* starter = new FXButton(Window, "Idle spin", nullptr, Window, GLTestWindow::ID_SPIN_IDLE);
    Send(starter, SEL_UPDATE, GLTestWindow::ID_SPIN_IDLE);
    EXPECT_TRUE(starter->isEnabled());

    Command(GLTestWindow::ID_SPIN_IDLE, starter);
    EXPECT_EQ(Window->Spinning, 1);
    EXPECT_TRUE(App()->hasChore(Window, GLTestWindow::ID_SPIN_CHORE));
    Send(starter, SEL_UPDATE, GLTestWindow::ID_SPIN_IDLE);
    EXPECT_FALSE(starter->isEnabled());

    // One chore tick takes the yaw from 1000 to 1200, and the chore is armed again.
    Send(nullptr, SEL_CHORE, GLTestWindow::ID_SPIN_CHORE);
    EXPECT_EQ(Window->YawSlider->getValue(), 1200);
    EXPECT_TRUE(App()->hasChore(Window, GLTestWindow::ID_SPIN_CHORE)) << "re-armed";

    // Stop removes the chore, and the next update enables the starter again.
    Command(GLTestWindow::ID_STOP, Window->SpinButton);
    EXPECT_FALSE(App()->hasChore(Window, GLTestWindow::ID_SPIN_CHORE));
    Send(starter, SEL_UPDATE, GLTestWindow::ID_SPIN_IDLE);
    EXPECT_TRUE(starter->isEnabled());
}

TEST_F(ViewTabTest, ConfigureSetsTheViewportToTheCanvasSize) {
    OpenWindow();
    Window->resize(900, 650);
    Refresh();
    ASSERT_TRUE(Window->Canvas->makeCurrent());
    // A 1x1 viewport set beforehand means only the configure handler can make the viewport match
    // the canvas.
    glViewport(0, 0, 1, 1);
    Window->Canvas->makeNonCurrent();

    Send(Window->Canvas, SEL_CONFIGURE, GLTestWindow::ID_CANVAS);
    ASSERT_TRUE(Window->Canvas->makeCurrent());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Window->Canvas->makeNonCurrent();
    EXPECT_GT(Window->Canvas->getWidth(), 562);
    EXPECT_EQ(viewport[2], Window->Canvas->getWidth());
    EXPECT_EQ(viewport[3], Window->Canvas->getHeight());
}

}  // namespace moldrake::testing
