// Every save of the window goes through the one DocumentSaver: what stands in File Information's
// box fields and was not yet entered becomes the model's before anything is written, whichever
// command saves (a command button, a library's "Save", the unsaved-changes question's "Save").
#include <filesystem>
#include <functional>

#include "ui/FileInfoFixture.h"

namespace moldrake::testing {
namespace {

using DocumentSaverTest = FileInfoTest;

TEST_F(DocumentSaverTest, EverySaveTakesTheBoxAsTheFieldsShowIt) {
    struct Route {
        const char* Name;
        std::function<void()> Save;
        bool ModelWritten;  // the save writes the model's file (else MOTHS.MAT)
    };
    const Route routes[] = {
        {"Save SHP As...",
         [this] {
             ChooseFile(Path("A.SHP"));
             Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
         },
         true},
        {"a library's Save", [this] { Press(Mats()->LibrarySaveButton(1)); }, false},
        {"the unsaved-changes question's Save",
         [this] {
             Type(Info()->BoundsMaxField(0), "41");  // a key typed: the model has an unsaved edit
             AnswerUnsaved(kUnsavedSave);
             ASSERT_TRUE(Window->OpenModelFile(Path("OTHER.SHP")));
         },
         true},
    };
    for (const Route& route : routes) {
        OpenWithLibraries();
        ShpModel model = SampleModel();
        WriteFile("A.SHP", model.SaveToBytes());
        WriteFile("OTHER.SHP", model.SaveToBytes());
        std::filesystem::remove(Path("MOTHS.MAT"));
        ASSERT_TRUE(Window->OpenModelFile(Path("A.SHP"))) << route.Name;
        // Set as a program or a paste would set it: no key, no edit yet.
        Info()->BoundsMinField(0)->setText("-7");
        route.Save();
        if (route.ModelWritten) {
            ShpModel written;
            ASSERT_TRUE(written.Load(Path("A.SHP"))) << route.Name;
            EXPECT_EQ(written.Header.BoundingBoxMin[0], -7) << route.Name;
        } else {
            EXPECT_TRUE(std::filesystem::exists(Path("MOTHS.MAT"))) << route.Name;
            EXPECT_EQ(Model().Header.BoundingBoxMin[0], -7) << route.Name;
        }
        EXPECT_TRUE(Messages.empty()) << route.Name << ": " << Messages[0];
    }
    ShpModel written;
    ASSERT_TRUE(written.Load(Path("A.SHP")));
    EXPECT_EQ(written.Header.BoundingBoxMax[0], 41) << "what was typed is saved too";
}

}  // namespace
}  // namespace moldrake::testing
