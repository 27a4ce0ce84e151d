// "Add to Archive": the one question before the model and the loose files it uses are written into
// the game's archives. It lists each file with where it goes ("replaces the copy in HardWar.RES",
// "new, into the archive chosen below"), names the files left out because the archives hold them
// as they are, and, when there are new files, lets the user pick the archive they go into
// (HardWar.RES by default), and offers (checked) to move the loose libraries and textures, which
// would go on shadowing the archives' copies, into written-to-archive/ once the archives hold them.
// "Write" accepts, "Cancel" leaves everything as it is. A model with errors is warned about
// first, and then "Cancel" is the default.
//
// Run through DialogSeam::RunModal on the caller's stack; the caller reads NewArchive() once the run
// returned nonzero.
#pragma once

#include <fx.h>

#include "edit/AddToArchive.h"

namespace moldrake {

class AddToArchiveDialog : public FXDialogBox {
    FXDECLARE(AddToArchiveDialog)

public:
    // `open`: which archives are open (new files can go only into those); `notes`: remarks on files
    // left out, shown under the list; `modelWarning`: what the model check finds wrong with the
    // model, shown above the list, with "Cancel" the default button then.
    AddToArchiveDialog(FXWindow* owner, const ArchiveAdditions& additions, const bool open[2],
                       const std::vector<std::string>& notes = {}, const std::string& modelWarning = "");

    FXList* Files() const { return files_; }
    // The warning about the model's errors; null when there is none.
    FXLabel* ModelWarning() const { return modelWarning_; }
    // The archive chooser for new files; null when there are none.
    FXListBox* NewArchiveBox() const { return newArchive_; }
    // 0 HardWar.RES, 1 HardUp.RES: where the new files go; -1 when there are none.
    int NewArchive() const;
    // "Move the loose copies..."; null when no file lies loose.
    FXCheckButton* MoveLooseButton() const { return moveLoose_; }
    bool MoveLooseCopies() const { return moveLoose_ && moveLoose_->getCheck() == TRUE; }

protected:
    AddToArchiveDialog() {}

private:
    FXList* files_ = nullptr;
    FXListBox* newArchive_ = nullptr;
    FXCheckButton* moveLoose_ = nullptr;
    FXLabel* modelWarning_ = nullptr;
};

// The line of the list for one file: "DEMOCUBE.SHP, the model: new, into the archive chosen below".
std::string AdditionLine(const ArchiveAddition& addition);

}  // namespace moldrake
