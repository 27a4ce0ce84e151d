/*
 * Runs the model check and shows its problems as a tree of kind groups with problem rows, rebuilt
 * from the document's notices. Each problem row carries its index in problems_ plus one, so
 * ProblemOf maps rows back to problems; group rows carry nothing and are known by their first
 * child. Fix and Fix All repair a copy of the model and apply the difference through DoEdit, whose
 * notice leads to Recheck, which rebuilds problems_ and the tree while keeping the chosen row.
 */
#include "ui/ProblemsPanel.h"

#include <cstdint>
#include <utility>

#include "check/ModelFix.h"
#include "edit/Edits.h"

namespace moldrake {

// clang-format off
FXDEFMAP(ProblemsPanel) ProblemsPanelMap[] = {
    FXMAPFUNC(SEL_CHANGED, ProblemsPanel::ID_TREE, ProblemsPanel::onTreeChanged),
    FXMAPFUNC(SEL_COMMAND, ProblemsPanel::ID_TREE, ProblemsPanel::onTreeChanged),
    FXMAPFUNC(SEL_COMMAND, ProblemsPanel::ID_FIX, ProblemsPanel::onCmdFix),
    FXMAPFUNC(SEL_UPDATE, ProblemsPanel::ID_FIX, ProblemsPanel::onUpdFix),
    FXMAPFUNC(SEL_COMMAND, ProblemsPanel::ID_FIX_ALL, ProblemsPanel::onCmdFixAll),
    FXMAPFUNC(SEL_UPDATE, ProblemsPanel::ID_FIX_ALL, ProblemsPanel::onUpdFixAll),
};
// clang-format on

FXIMPLEMENT(ProblemsPanel, FXVerticalFrame, ProblemsPanelMap, ARRAYNUMBER(ProblemsPanelMap))

namespace {

const char* const kNoProblems = "No problems found";

// A row's data: the problem's place in the list + 1; 0 for a group row.
void* RowData(size_t problem) { return reinterpret_cast<void*>(uintptr_t(problem + 1)); }

FXButton* RowButton(FXComposite* parent, const char* label, FXObject* target, FXSelector id, const char* tip) {
    auto* button = new FXButton(parent, label, nullptr, target, id, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0,
                                0, 0, 10, 10, 3, 3);
    button->setTipText(tip);
    return button;
}

// The repair of one problem alone, where the check's repairs can take one surface; the kinds that
// concern the whole model (vertices, the box) are repaired as Fix All repairs them.
FixReport RepairOne(ShpModel& model, const Problem& p, const CheckContext& context) {
    // A problem with no surface (Surface below zero) skips these one-surface repairs and falls
    // through to FixModel below.
    const std::vector<int> surface = {p.Surface};
    if (p.Surface >= 0) {
        if (p.Code == code::TooFewPoints || p.Code == code::Degenerate) return RemoveSurfaces(model, surface);
        if (p.Code == code::RepeatedIndex) return DropRepeatedPoints(model, surface);
        if (p.Code == code::NotPlanar || p.Code == code::Concave) return SplitSurfaces(model, surface);
        if (p.Code == code::FaceNormalZero || p.Code == code::FaceNormalWrong)
            return RecomputeFaceNormals(model, surface);
        if (p.Code == code::PointNormalZero || p.Code == code::PointNormalAway)
            return RecomputePointNormals(model, surface, PointNormalOptions{});
        if (p.Code == code::WindingDisagrees) return FlipSurfaces(model, surface);
    }
    // FixModel limited to the problem's code: every problem of that kind in the model is repaired,
    // not this one alone.
    FixOptions only;
    only.Only = {p.Code};
    return FixModel(model, context, only);
}

}  // namespace

ProblemsPanel* ProblemsPanel::Add(FXTabBook* book, Document& doc, PanelHost& host, Hooks hooks) {
    // The item must come before the page, so TabItemOf finds it as the page's previous sibling.
    new FXTabItem(book, "Problems", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    return new ProblemsPanel(book, doc, host, std::move(hooks));
}

ProblemsPanel::ProblemsPanel(FXComposite* book, Document& doc, PanelHost& host, Hooks hooks)
    : FXVerticalFrame(book, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      doc_(&doc),
      host_(&host),
      hooks_(std::move(hooks)) {
    title_ = new FXLabel(this, kNoProblems, nullptr, LAYOUT_FILL_X | JUSTIFY_LEFT);
    auto* frame = new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                      0, 0, 0, 0);
    tree_ = new FXTreeList(frame, this, ID_TREE,
                           TREELIST_BROWSESELECT | TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES |
                               LAYOUT_FILL_X | LAYOUT_FILL_Y);
    auto* buttons = new FXHorizontalFrame(this, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    fix_ = RowButton(buttons, "Fix", this, ID_FIX, "Repair the chosen problem (one undo step)");
    fixAll_ = RowButton(buttons, "Fix All", this, ID_FIX_ALL,
                        "Repair every problem of the chosen kind (one undo step)");
    doc_->AddListener(this);
    Recheck();
}

ProblemsPanel::~ProblemsPanel() {
    doc_->RemoveListener(this);
}

void ProblemsPanel::DocumentChanged(const DocumentChange& change) {
    // The list waits for the last part of a step, and ignores what the check does not read.
    if (change.More) return;
    switch (change.What) {
        case DocumentChange::SaveState:
        case DocumentChange::Archive:
            return;
        case DocumentChange::ModelReplaced:
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::Surfaces:
        case DocumentChange::Vertices:
        case DocumentChange::BoundingBox:
        case DocumentChange::LibraryRecord:
        case DocumentChange::ResourcesReloaded:
            break;
    }
    Recheck();
}

void ProblemsPanel::Recheck() {
    // The row chosen before, found again by what it concerns.
    const Problem* before = ProblemOf(tree_->getCurrentItem());
    Problem chosen;
    std::string chosenGroup;
    if (before) chosen = *before;
    else if (tree_->getCurrentItem()) chosenGroup = ProblemOf(tree_->getCurrentItem()->getFirst())
                                                        ? ProblemOf(tree_->getCurrentItem()->getFirst())->Code
                                                        : std::string();

    // A model counts as loaded when it has a name or any surface; without one the list stays empty
    // and the status counts are blanked.
    const bool haveModel = !doc_->ModelName().empty() || doc_->Model().NumSurfaces != 0;
    problems_.clear();
    if (haveModel) {
        CheckContext context;
        context.Resources = &doc_->Resources();
        problems_ = CheckModel(doc_->Model(), context);
    }
    tree_->clearItems();
    FXTreeItem* current = nullptr;
    // Groups follow the order of ProblemKinds, and a kind with no problem gets no group.
    for (const ProblemKind& kind : ProblemKinds()) {
        std::vector<size_t> rows;
        for (size_t i = 0; i < problems_.size(); ++i)
            if (problems_[i].Code == kind.Code) rows.push_back(i);
        if (rows.empty()) continue;
        FXTreeItem* group =
            tree_->appendItem(nullptr, FormatText("%s (%d)", kind.Title, int(rows.size())), nullptr, nullptr, nullptr);
        if (chosenGroup == kind.Code) current = group;
        for (size_t i : rows) {
            const Problem& p = problems_[i];
            const std::string text = ProblemPlace(p) + ": " + p.Text;
            // The problem at index 2 stores 3 as its row data.
            FXTreeItem* row = tree_->appendItem(group, text.c_str(), nullptr, nullptr, RowData(i));
            // The old row is found again by code and place, not by index, since indices shift when
            // problems appear or go.
            if (before && p.Code == chosen.Code && p.Surface == chosen.Surface && p.Vertex == chosen.Vertex &&
                p.Material == chosen.Material && p.Point == chosen.Point)
                current = row;
        }
        tree_->expandTree(group);
    }
    if (current) {
        tree_->setCurrentItem(current);
        tree_->selectItem(current);
        tree_->makeItemVisible(current);
    }

    const ProblemCounts counts = CountProblems(problems_);
    const std::string countsText = CountsText(counts);
    // Only errors and warnings decide the title; the counts text still goes to the status label
    // whenever a model is loaded.
    if (counts.Errors == 0 && counts.Warnings == 0)
        title_->setText(kNoProblems);
    else
        title_->setText(("Problems: " + countsText).c_str());
    if (hooks_.StatusCounts) hooks_.StatusCounts->setText(haveModel ? countsText.c_str() : "");
}

// Groups hold no data, so each is recognised by its first child's problem code; a group always has
// a row, since kinds without problems get no group.
FXTreeItem* ProblemsPanel::GroupOf(const std::string& code) const {
    for (FXTreeItem* group = tree_->getFirstItem(); group; group = group->getNext()) {
        const Problem* p = ProblemOf(group->getFirst());
        if (p && p->Code == code) return group;
    }
    return nullptr;
}

const Problem* ProblemsPanel::ProblemOf(const FXTreeItem* item) const {
    if (!item) return nullptr;
    const uintptr_t data = reinterpret_cast<uintptr_t>(item->getData());
    // 0 marks a group row; a value above the list's size gives nullptr instead of an index past
    // its end.
    if (data == 0 || data > problems_.size()) return nullptr;
    return &problems_[data - 1];
}

// Both a change of the current row and a click arrive here; a group row shows nothing, and a
// problem with a surface shows the surface even when it also names a vertex.
long ProblemsPanel::onTreeChanged(FXObject*, FXSelector, void*) {
    const Problem* p = ProblemOf(tree_->getCurrentItem());
    if (!p) return 1;
    if (p->Surface >= 0) {
        if (hooks_.ShowSurface) hooks_.ShowSurface(p->Surface);
    } else if (p->Vertex >= 0) {
        if (hooks_.ShowVertex) hooks_.ShowVertex(p->Vertex);
    }
    return 1;
}

// A group row is judged by its first child, so the same kind is found whether the group or one of
// its problems is chosen.
const ProblemKind* ProblemsPanel::ChosenFixableKind() const {
    FXTreeItem* item = tree_->getCurrentItem();
    if (!item) return nullptr;
    const Problem* p = ProblemOf(item);
    if (!p) p = ProblemOf(item->getFirst());
    if (!p) return nullptr;
    const ProblemKind* kind = FindProblemKind(p->Code);
    return kind && kind->Fixable ? kind : nullptr;
}

// The repair runs on a copy so the document changes only through DoEdit, as one step built from
// the old model, the new one and the report's surface map; a repair that changes nothing makes no
// step.
void ProblemsPanel::ApplyRepair(const std::function<FixReport(ShpModel&)>& repair, const std::string& label) {
    ShpModel after = doc_->Model();
    const FixReport report = repair(after);
    if (!report.Changed()) {
        host_->ShowStatus(label + ": nothing to repair");
        return;
    }
    DoEdit(*doc_, *host_, ModelChangeEdit(doc_->Model(), after, report.SurfaceMap, label));
}

long ProblemsPanel::onCmdFix(FXObject*, FXSelector, void*) {
    const Problem* chosen = ProblemOf(tree_->getCurrentItem());
    // Fix needs a problem row: a group row gives no chosen problem even when its kind can be
    // repaired.
    if (!chosen || !ChosenFixableKind()) return 1;
    const Problem p = *chosen;  // the list is filled again while the edit is told
    CheckContext context;
    context.Resources = &doc_->Resources();
    // The lambda captures p and context by reference; ApplyRepair calls it at once, while both are
    // still alive.
    ApplyRepair([&](ShpModel& model) { return RepairOne(model, p, context); },
                "Fix " + p.Code + " " + ProblemPlace(p));
    return 1;
}

long ProblemsPanel::onUpdFix(FXObject* sender, FXSelector, void*) {
    const bool can = ProblemOf(tree_->getCurrentItem()) && ChosenFixableKind();
    sender->handle(this, FXSEL(SEL_COMMAND, can ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

long ProblemsPanel::onCmdFixAll(FXObject*, FXSelector, void*) {
    const ProblemKind* kind = ChosenFixableKind();
    if (!kind) return 1;
    // Fix All works from a group or from any of its rows, repairing every problem of that code
    // through FixModel.
    const std::string code = kind->Code;
    CheckContext context;
    context.Resources = &doc_->Resources();
    ApplyRepair(
        [&](ShpModel& model) {
            FixOptions only;
            only.Only = {code};
            return FixModel(model, context, only);
        },
        std::string("Fix All ") + kind->Title);
    return 1;
}

long ProblemsPanel::onUpdFixAll(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, ChosenFixableKind() ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE),
                   nullptr);
    return 1;
}

}  // namespace moldrake
