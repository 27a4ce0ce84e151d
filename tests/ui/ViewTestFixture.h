// Helpers of the 3d view tests: models built in memory, libraries and palettes set directly in the
// window, and the canvas read back as the user sees it (the canvas window's area on the screen).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/Checked.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "render/PictureSupport.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {

class ViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow();
        // Looking straight down the z axis: the model's x to the right, y up; the model's own
        // colours, without the selection drawn over them.
        View()->PitchSlider()->setValue(0);
        View()->YawSlider()->setValue(0);
        View()->HighlightCheck()->setCheck(FALSE);
    }

    // Draws (rebuilding the lists when `rebuild`) and reads back what the canvas shows.
    CanvasImage Draw(bool rebuild = false) {
        if (rebuild) View()->InvalidateScene();
        View()->DrawScene();
        return ReadCanvas();
    }

    // What the canvas window shows on the screen: its area copied into an image and read back.
    CanvasImage ReadCanvas() {
        CanvasImage image;
        FXGLCanvas* canvas = View()->Canvas();
        image.Width = canvas->getWidth();
        image.Height = canvas->getHeight();
        FXImage shot(App(), nullptr, IMAGE_KEEP, image.Width, image.Height);
        shot.create();
        {
            FXDCWindow dc(&shot);
            dc.drawArea(canvas, 0, 0, image.Width, image.Height, 0, 0);
        }
        shot.restore();
        image.Pixels.resize(size_t(image.Width) * size_t(image.Height) * 3);
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) {
                const FXColor c = shot.getPixel(x, y);
                uint8_t* p = &image.Pixels[(size_t(y) * image.Width + x) * 3];
                p[0] = FXREDVAL(c), p[1] = FXGREENVAL(c), p[2] = FXBLUEVAL(c);
            }
        return image;
    }

    // A palette of the game with the colours given (6-bit triples), set into the window.
    void SetGamePalette(const std::vector<uint8_t>& colours) {
        ASSERT_TRUE(Resources().GamePalette.Parse(BuildPalette(colours), test::Checked()));
    }
    static void SetLibrary(MatLibrary& library, const std::vector<MatMaterial>& records) {
        library.Records = records;
        library.NumRecords = uint16_t(records.size());
        library.FormatVersion = 2;
    }

    // The model shown (the view frames it), then seen as SetUp left the camera: from the zoom
    // slider's start value, down the z axis, looking at the origin.
    void UseModel(const ModelBuilder& builder) {
        Show(builder.Model);
        ViewParams camera;
        camera.Pitch = camera.Yaw = 0;
        View()->SetCamera(camera);
    }
};

// The window over the demo set written into the test's folder (its settings.txt opens both
// archives and the libraries load), without ViewTest's camera: the program's own.
class DemoWindowTest : public ViewTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
    }
};

}  // namespace moldrake::testing
