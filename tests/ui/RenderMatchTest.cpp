// The window's 3d view and the offscreen renderer draw the same frame from the same ViewParams.
#include "demo/DemoData.h"
#include "render/Offscreen.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {

namespace {

using RenderMatchTest = DemoWindowTest;

}  // namespace

// Each demo model is loaded in turn into the same window, and both renderers then draw it from the
// same view settings.
TEST_F(RenderMatchTest, OffscreenFrameEqualsTheWindowsFrameForEveryDemoModel) {
    for (const char* name : {"DEMOCUBE.SHP", "DEMOSHIP.SHP", "DEMOTOWER.SHP", "DEMOPOD.SHP"}) {
        SCOPED_TRACE(name);
        ChooseFile(Path(name));
        Command(GLTestWindow::ID_LOAD_SHP);
        ASSERT_EQ(Model().FileName.find(name) != std::string::npos, true) << Model().FileName;
        // A view other than the start: turned, nearer, with the box.
        View()->PitchSlider()->setValue(2500);
        View()->YawSlider()->setValue(-4000);
        View()->ZoomSlider()->setValue(1200);
        View()->ShowBoundsCheck()->setCheck(true);
        CanvasImage shown = Draw(true);

        std::vector<uint8_t> offscreen;
        Diagnostics diag;
        ASSERT_TRUE(RenderModelImage(Model(), Resources(), View()->CurrentViewParams(), offscreen, diag))
            << diag.Error;
        ASSERT_EQ(offscreen.size(), shown.Pixels.size());
        size_t differing = 0, drawn = 0;
        // Three bytes per pixel; a pixel counts as differing when its worst channel differs by
        // more than 8.
        for (size_t i = 0; i < offscreen.size(); i += 3) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(offscreen[i + c]) - int(shown.Pixels[i + c])));
            differing += worst > 8;
            // A pixel of the window's frame counts as drawn when any channel is below 240.
            drawn += shown.Pixels[i] < 240 || shown.Pixels[i + 1] < 240 || shown.Pixels[i + 2] < 240;
        }
        EXPECT_GT(drawn, 2000u) << "the model is in view";
        // The bound is pixels / 500; a 640 by 480 frame has 307200 pixels, so 614 may differ.
        EXPECT_LT(differing, offscreen.size() / 3 / 500) << "at most 0.2 % of the pixels differ by more than 8";
    }
}

}  // namespace moldrake::testing
