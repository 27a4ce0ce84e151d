// The "Problems" page: the model check's problems grouped by kind, kept current after every edit
// and undo; a row chosen selects its surface in File Information and in the view; "Fix" and
// "Fix All" each one undo step; the counts on the status line; "No problems found".
#include "check/ModelCheck.h"
#include "check/ModelFix.h"
#include "ui/ProblemsPanel.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {
namespace {

const std::vector<uint8_t> kColours = {63, 63, 63, 63, 0, 0, 0, 63, 0, 0, 0, 63};
// Centres on x of the five quads; each quad is 3000 wide (x - 1500 to x + 1500), so neighbours
// 4000 apart leave a gap of 1000 between them.
const int kQuadX[5] = {-8000, -4000, 0, 4000, 8000};

class ProblemsPanelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Nothing more is set up when the base fixture skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure()) return;
        SetGamePalette(kColours);
        // The library holds HULL alone, so a model naming any other material, as the NOSUCHMAT
        // test does, gets a MaterialMissing problem.
        SetLibrary(Resources().MothsLibrary, {MakeMatMaterial("HULL", 1)});
    }

    // Five quads side by side, sound but for the face normals of `turned`, which face away from
    // their windings.
    void UseQuads(const std::vector<int>& turned) {
        ModelBuilder b;
        // Each quad passes 5 last, which is this HULL entry's id, so every surface uses the one
        // material the library has.
        b.Material("HULL", 5);
        for (int x : kQuadX) b.Quad(x - 1500, -1500, x + 1500, 1500, 0, 5);
        // Only z of the stored face normal is changed, from 16384 to -16384; a Fix must set it
        // back to 16384, which the tests check.
        for (int s : turned) b.Model.Surfaces[size_t(s)].Normal[2] = -16384;
        RecalculateBoundingBox(b.Model);
        UseModel(b);
        // The page is rebuilt from the new model here, so a test can read groups and labels
        // straight after.
        Refresh();
    }

    ProblemsPanel* Page() { return Window->Problems(); }
    // Null once no FaceNormalWrong problem remains; the tests use that to see a group vanish after
    // a fix.
    FXTreeItem* Group() { return Page()->GroupOf(code::FaceNormalWrong); }
    std::string Title() { return Page()->TitleLabel()->getText().text(); }
    std::string Status() { return Window->StatusProblemsLabel()->getText().text(); }
    // A null group gives an empty list; otherwise the group's children are read in tree order.
    static std::vector<std::string> Rows(FXTreeItem* group) {
        std::vector<std::string> rows;
        for (FXTreeItem* row = group ? group->getFirst() : nullptr; row; row = row->getNext())
            rows.push_back(row->getText().text());
        return rows;
    }
    // The row chosen as a click chooses it.
    void ChooseRow(FXTreeItem* item) {
        // Notifying the change lets the page react to the current item, then the item is marked
        // selected.
        Page()->Tree()->setCurrentItem(item, TRUE);
        Page()->Tree()->selectItem(item);
    }
    // Presses a button as a click does, once the page has enabled or disabled it.
    bool PressIfEnabled(FXButton* button) {
        // Refreshing first lets the button's enabled state follow the row just chosen; the second
        // refresh lets the page show the result of the press.
        Refresh();
        if (!button->isEnabled()) return false;
        Press(button);
        Refresh();
        return true;
    }
    int16_t NormalZ(int s) { return Window->Doc().Model().Surfaces[size_t(s)].Normal[2]; }
};

TEST_F(ProblemsPanelTest, AWrongFaceNormalIsListedUnderItsKindAndChoosingItSelectsTheSurface) {
    UseQuads({2});
    FXTreeItem* group = Group();
    ASSERT_NE(group, nullptr);
    // The group title is the kind's title followed by the row count, " (1)" for one turned quad.
    EXPECT_EQ(std::string(group->getText().text()), std::string(FindProblemKind(code::FaceNormalWrong)->Title) + " (1)");
    const std::vector<std::string> rows = Rows(group);
    ASSERT_EQ(rows.size(), 1u);
    // rfind from position 0 tests a prefix: the row must start with its surface number.
    EXPECT_EQ(rows[0].rfind("surface 2: ", 0), 0u) << rows[0];
    EXPECT_EQ(Title(), "Problems: 1 error, 0 warnings");
    EXPECT_EQ(Status(), "1 error, 0 warnings");

    ChooseRow(group->getFirst());
    EXPECT_EQ(Info()->ShownSurface(), 2);
    EXPECT_EQ(Info()->SelectedSurface(), 2);
    EXPECT_EQ(View()->SelectedSurfaces(), (std::vector<int>{2}));
}

TEST_F(ProblemsPanelTest, FixRepairsOneRowAsOneStepThatUndoBringsBack) {
    UseQuads({1, 3});
    ASSERT_EQ(Rows(Group()).size(), 2u);
    // A group row alone gives Fix nothing to do.
    ChooseRow(Group());
    EXPECT_FALSE(PressIfEnabled(Page()->FixButton()));
    // Rows follow surface order, so with 1 and 3 turned the second row is surface 3.
    ChooseRow(Group()->getFirst()->getNext());  // surface 3
    ASSERT_TRUE(PressIfEnabled(Page()->FixButton()));
    EXPECT_EQ(NormalZ(3), 16384);
    EXPECT_EQ(NormalZ(1), -16384) << "only the row's surface";
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(Rows(Group()).size(), 1u);
    EXPECT_EQ(Status(), "1 error, 0 warnings");

    ChooseRow(Group()->getFirst());  // surface 1
    ASSERT_TRUE(PressIfEnabled(Page()->FixButton()));
    EXPECT_EQ(Group(), nullptr);
    EXPECT_EQ(Title(), "No problems found");
    EXPECT_EQ(Status(), "no problems");

    // The first Undo takes back the later fix of surface 1 only, leaving one row.
    Window->Doc().Undo();
    Refresh();
    ASSERT_NE(Group(), nullptr) << "Undo brings the problem back";
    EXPECT_EQ(Rows(Group()).size(), 1u);
    EXPECT_EQ(NormalZ(1), -16384);
    EXPECT_EQ(Status(), "1 error, 0 warnings");
    Window->Doc().Undo();
    Refresh();
    EXPECT_EQ(Rows(Group()).size(), 2u);
    // No step left before the two fixes shows loading the model recorded none.
    EXPECT_FALSE(Window->Doc().CanUndo()) << "each Fix was one step";
}

TEST_F(ProblemsPanelTest, FixAllRepairsTheGroupAsOneStep) {
    UseQuads({0, 2, 4});
    ASSERT_EQ(Rows(Group()).size(), 3u);
    EXPECT_EQ(std::string(Group()->getText().text()), std::string(FindProblemKind(code::FaceNormalWrong)->Title) + " (3)");
    // With the group itself chosen Fix All is enabled, where Fix was not in the test above.
    ChooseRow(Group());
    ASSERT_TRUE(PressIfEnabled(Page()->FixAllButton()));
    EXPECT_EQ(Group(), nullptr);
    EXPECT_EQ(NormalZ(0), 16384);
    EXPECT_EQ(NormalZ(4), 16384);
    EXPECT_EQ(Title(), "No problems found");
    Window->Doc().Undo();
    Refresh();
    EXPECT_EQ(Rows(Group()).size(), 3u);
    EXPECT_FALSE(Window->Doc().CanUndo()) << "one step";
    // Redo puts back all three repairs together.
    Window->Doc().Redo();
    Refresh();
    EXPECT_EQ(Group(), nullptr);
}

TEST_F(ProblemsPanelTest, KindsTheRepairsCannotFixOfferNoFix) {
    ModelBuilder b;
    b.Material("NOSUCHMAT", 5);
    b.Quad(-1500, -1500, 1500, 1500, 0, 5);
    RecalculateBoundingBox(b.Model);
    UseModel(b);
    Refresh();
    FXTreeItem* group = Page()->GroupOf(code::MaterialMissing);
    ASSERT_NE(group, nullptr);
    ChooseRow(group->getFirst());
    EXPECT_FALSE(PressIfEnabled(Page()->FixButton()));
    EXPECT_FALSE(PressIfEnabled(Page()->FixAllButton()));
    // No button could act, so no undo step was recorded.
    EXPECT_FALSE(Window->Doc().CanUndo());
}

using ProblemsDemoTest = DemoWindowTest;

TEST_F(ProblemsDemoTest, TheDemoShipHasNoProblems) {
    // Before any model is loaded the status label is empty, not "no problems".
    EXPECT_EQ(Window->StatusProblemsLabel()->getText(), "") << "no model, nothing counted";
    ChooseFile(Path("DEMOSHIP.SHP"));
    Command(GLTestWindow::ID_LOAD_SHP);
    ASSERT_EQ(Window->Doc().ModelPath(), Path("DEMOSHIP.SHP"));
    Refresh();
    EXPECT_EQ(std::string(Window->Problems()->TitleLabel()->getText().text()), "No problems found");
    EXPECT_EQ(std::string(Window->StatusProblemsLabel()->getText().text()), "no problems");
    EXPECT_EQ(std::string(Window->Problems()->TabItem()->getText().text()), "Problems");
}

}  // namespace
}  // namespace moldrake::testing
