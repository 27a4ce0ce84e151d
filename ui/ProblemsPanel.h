// The "Problems" page: what the model check (check/ModelCheck.h) finds in the model, kept current
// after every edit, undo and redo: a tree with one group row per kind of problem ("Concave
// surfaces (2)") and under it one row per problem with its sentence. Choosing a row shows its
// surface (or vertex) in File Information and selects it in the view. "Fix" repairs the problem
// of the chosen row, "Fix All" every problem of the chosen group (only kinds the check's repairs
// can fix), each as one undo step made from a repaired copy of the model (ModelChangeEdit). The
// title says "No problems found" when there is no error nor warning; the status line's label
// shows the counts of errors and warnings (CountsText).
#pragma once

#include <fx.h>

#include <functional>
#include <string>
#include <vector>

#include "check/ModelCheck.h"
#include "ui/PanelHost.h"

namespace moldrake {

struct FixReport;

class ProblemsPanel : public FXVerticalFrame, public DocumentListener {
    FXDECLARE(ProblemsPanel)

public:
    enum {
        ID_TREE = FXVerticalFrame::ID_LAST,
        ID_FIX,
        ID_FIX_ALL,
        ID_LAST
    };

    // What choosing a row shows elsewhere: the surface, or the vertex, in File Information (and
    // through it in the view).
    struct Hooks {
        std::function<void(int surface)> ShowSurface;
        std::function<void(int vertex)> ShowVertex;
        FXLabel* StatusCounts = nullptr;  // the status line's label for the counts
    };

    // Makes the tab item "Problems" and the page.
    static ProblemsPanel* Add(FXTabBook* book, Document& doc, PanelHost& host, Hooks hooks);
    ~ProblemsPanel() override;

    // Checks the model again and fills the tree; the row chosen before stays chosen while its
    // problem is still there.
    void Recheck();

    FXTabItem* TabItem() const { return TabItemOf(this); }
    FXLabel* TitleLabel() const { return title_; }
    FXTreeList* Tree() const { return tree_; }
    FXButton* FixButton() const { return fix_; }
    FXButton* FixAllButton() const { return fixAll_; }
    const std::vector<Problem>& Problems() const { return problems_; }
    // The group row of `code`; nullptr when the model has no such problem.
    FXTreeItem* GroupOf(const std::string& code) const;
    // The problem a row shows; nullptr for a group row or none.
    const Problem* ProblemOf(const FXTreeItem* item) const;

    void DocumentChanged(const DocumentChange& change) override;

    long onTreeChanged(FXObject*, FXSelector, void*);
    long onCmdFix(FXObject*, FXSelector, void*);
    long onUpdFix(FXObject*, FXSelector, void*);
    long onCmdFixAll(FXObject*, FXSelector, void*);
    long onUpdFixAll(FXObject*, FXSelector, void*);

protected:
    ProblemsPanel() {}

private:
    ProblemsPanel(FXComposite* book, Document& doc, PanelHost& host, Hooks hooks);
    // The kind of the chosen row (group or problem), when it can be repaired; nullptr otherwise.
    const ProblemKind* ChosenFixableKind() const;
    // Repairs a copy of the model with `repair` and applies the difference as one step.
    void ApplyRepair(const std::function<FixReport(ShpModel&)>& repair, const std::string& label);

    Document* doc_ = nullptr;
    PanelHost* host_ = nullptr;
    Hooks hooks_;
    FXLabel* title_ = nullptr;
    FXTreeList* tree_ = nullptr;
    FXButton* fix_ = nullptr;
    FXButton* fixAll_ = nullptr;
    std::vector<Problem> problems_;
};

}  // namespace moldrake
