// The commands of the "Archives" page over the selected entry and the archives: "Open",
// "Extract...", "Add/Replace...", "Remove", "Save Archives" and "Add to Archive...".
#include <algorithm>
#include <filesystem>

#include "check/ModelCheck.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/Platform.h"
#include "ui/AddToArchiveDialog.h"
#include "ui/ArchivesPanel.h"

namespace moldrake {

// Only a selected model can be opened; any other selection, or none, is quietly ignored.
long ArchivesPanel::onCmdOpen(FXObject*, FXSelector, void*) {
    const ListingRow* selected = Selected();
    if (!selected || selected->Kind != ResourceKind::Model) return 1;
    // A pointer into the shown rows would not survive that refill, so the row is copied first.
    const ListingRow row = *selected;  // the list is filled again while the model opens
    // A loose file opens as the file it is; an archive's entry from the archive's bytes.
    if (row.Archive < 0) {
        // A negative Archive marks a loose file, and its Name is used as the path to open.
        host_->OpenModelFile(row.Name);
        return 1;
    }
    Bytes bytes;
    Diagnostics read;
    // If the entry cannot be read, the user gets the read's diagnostics and the open model stays
    // as it was.
    if (!ReadListingRow(*doc_, row, bytes, read)) {
        host_->TellUser("Open", read, {"", "The model is unchanged.", ""});
        return 1;
    }
    // The label names both the archive and the entry, for example "HardWar.RES: " followed by the
    // entry's name.
    host_->OpenModelBytes(bytes, std::string(ArchiveFileName(row.Archive)) + ": " + row.Name);
    return 1;
}

long ArchivesPanel::onCmdExtract(FXObject*, FXSelector, void*) {
    const ListingRow* selected = Selected();
    if (!selected) return 1;
    const ListingRow row = *selected;
    FileDialogRequest request("Extract " + row.Name, "All Files(*)", false, folder_);
    request.Preselect = row.Name;
    const FileDialogResult chosen = DialogSeam::FileDialog(getShell(), request);
    if (!chosen.Accepted) return 1;
    // The open archives are never written over with one of their entries.
    for (int archive = 0; archive < 2; ++archive) {
        // The error_code form of equivalent returns false instead of throwing when the chosen file
        // does not exist yet, which is the usual case for a new name.
        std::error_code ec;
        const std::string& path = doc_->Archive(archive).Path;
        // An empty Path means that archive is not open, so there is nothing to protect.
        if (!path.empty() && std::filesystem::equivalent(FsPath(path), FsPath(chosen.Path), ec)) {
            host_->TellUser("Extract", chosen.Path + " is " + ArchiveFileName(archive) +
                                           ", which the window has open: choose another file.\nNothing was written.");
            return 1;
        }
    }
    // The folder is remembered only once the user has agreed to write.
    if (!host_->ConfirmOverwrite(chosen.Path)) return 1;
    folder_ = chosen.Folder;
    Bytes bytes;
    Diagnostics done;
    // The write runs only if the read succeeded, and both steps report into the same diagnostics.
    if (!ReadListingRow(*doc_, row, bytes, done) || !WriteFileAtomic(chosen.Path, bytes, done)) {
        host_->TellUser("Extract", done, {row.Name + " was not extracted.", "Any file that was there is unchanged.", ""});
        host_->ShowStatus("Could not extract " + row.Name);
        return 1;
    }
    host_->ShowStatus("Extracted " + row.Name + " to " + chosen.Path);
    Refill();  // a file written into the working folder shadows its entry
    return 1;
}

long ArchivesPanel::onCmdAdd(FXObject*, FXSelector, void*) {
    // A negative TargetArchive means there is no archive to add to.
    const int archive = TargetArchive();
    if (archive < 0) return 1;
    const std::string title = std::string("Add or Replace in ") + ArchiveFileName(archive);
    const FileDialogResult chosen = DialogSeam::FileDialog(getShell(), FileDialogRequest(title, "All Files(*)", true, folder_));
    if (!chosen.Accepted) return 1;
    folder_ = chosen.Folder;
    ResChange put;
    // The entry name comes from the chosen file's name and is checked before the file is read, so
    // a name that cannot be used costs no read.
    put.Name = ArchiveNameOfFile(chosen.Path);
    const std::string problem = EightThreeNameProblem(put.Name);
    if (!problem.empty()) {
        host_->TellUser(title, chosen.Path + " cannot go into the archive under its name: " + problem +
                                   ".\nAn archive names its entries NAME.EXT, at most 8 and 3 letters or digits; "
                                   "rename the file and add it again.");
        return 1;
    }
    Diagnostics read;
    if (!ReadWholeFile(chosen.Path, put.Data, read)) {
        host_->TellUser(title, read, {"", "The archive is unchanged.", ""});
        return 1;
    }
    // Whether the step is labelled Replace or Add depends on whether the planned entries already
    // hold the name, compared without case and without padding; the edit itself is the same either
    // way.
    const ResPlan plan = doc_->ArchivePlan(archive);
    const bool replacing = std::any_of(plan.Entries.begin(), plan.Entries.end(), [&](const ResPlannedEntry& e) {
        return NamesEqualNoCase(UnpadResourceName(e.Entry.NameText()), put.Name);
    });
    // The name is copied because put is moved into the edit on the next line.
    const std::string name = put.Name;
    const std::string label = std::string(replacing ? "Replace " : "Add ") + name + " in " + ArchiveFileName(archive);
    // If the edit does not go through, the selection is left as it is.
    if (!DoEdit(*doc_, *host_, ArchiveChangeEdit(archive, std::move(put), label))) return 1;
    // The entry put becomes the selection.
    const std::vector<ListingRow>& shown = ShownRows();
    // Each matching row is selected in turn, so if several match, the last one stays selected.
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].Archive == archive && NamesEqualNoCase(shown[i].Name, name)) SelectItem(int(i));
    return 1;
}

long ArchivesPanel::onCmdRemove(FXObject*, FXSelector, void*) {
    const ListingRow* selected = Selected();
    // Loose files cannot be removed this way, and an entry already marked for removal is not
    // removed twice.
    if (!selected || selected->Archive < 0 || selected->Pending == PendingState::Removed) return 1;
    const ListingRow row = *selected;
    const std::string archive = ArchiveFileName(row.Archive);
    if (!DialogSeam::Ask(getShell(), "Remove", "Remove " + row.Name + " from " + archive + "?\n" + archive +
                                              " changes when the archives are saved; until then it can be undone."))
        return 1;
    ResChange remove;
    remove.Kind = ResChangeKind::Remove;
    remove.Name = row.Name;
    // The removal is only recorded as an edit; the archive file stays unchanged until Save
    // Archives.
    DoEdit(*doc_, *host_, ArchiveChangeEdit(row.Archive, std::move(remove), "Remove " + row.Name + " from " + archive));
    return 1;
}

long ArchivesPanel::onCmdSave(FXObject*, FXSelector, void*) {
    host_->Saver().SaveArchives();
    return 1;
}

// "Add to Archive" is enabled only when at least one archive is open and a model has a name.
long ArchivesPanel::onUpdAddToArchive(FXObject* sender, FXSelector, void*) {
    const bool enable = (ArchiveOpen(0) || ArchiveOpen(1)) && !doc_->ModelName().empty();
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

namespace {

// The warning of "Add to Archive" when the model it writes has errors; "" when it has none.
std::string ModelErrorsWarning(const Document& doc, const ArchiveAdditions& additions) {
    // The check runs only when the model is among the files to be written; textures or libraries
    // alone never trigger a warning.
    const bool model = std::any_of(additions.Files.begin(), additions.Files.end(),
                                   [](const ArchiveAddition& a) { return a.Kind == ResourceKind::Model; });
    if (!model) return "";
    CheckContext context;
    context.Resources = &doc.Resources();
    const ProblemCounts counts = CountProblems(CheckModel(doc.Model(), context));
    // Only errors give a warning; a model with nothing but lesser problems goes through without
    // one.
    if (counts.Errors == 0) return "";
    return "Warning: the model has " + CountsText(counts) +
           ": the game would draw it wrong or not load it. \"Write\" adds it all the same.";
}

}  // namespace

// The steps run in order: plan the additions, show the plan's warnings as notes, stop early if
// nothing needs writing, ask in the dialog, write, and then, if the user checked it, move the
// loose copies.
long ArchivesPanel::onCmdAddToArchive(FXObject*, FXSelector, void*) {
    const char* const title = "Add to Archive";
    ArchiveAdditions additions;
    Diagnostics plan;
    if (!PlanArchiveAdditions(*doc_, additions, plan)) {
        host_->TellUser(title, plan, {"Nothing was written:", "", ""});
        return 1;
    }
    std::vector<std::string> notes;
    for (const Warning& warning : plan.List) notes.push_back(FormatWarning(warning));
    // When every file is already held unchanged, a remark such as "the archives hold A.SHP, B.TEX
    // as they are" takes the place of the dialog.
    if (additions.Files.empty()) {
        std::string held;
        for (const std::string& name : additions.Unchanged) held += (held.empty() ? "" : ", ") + name;
        host_->TellUser(title, "Nothing to write: the archives hold " + held + " as they are.", MessageKind::Remark);
        return 1;
    }
    const bool open[2] = {ArchiveOpen(0), ArchiveOpen(1)};
    AddToArchiveDialog dialog(getShell(), additions, open, notes, ModelErrorsWarning(*doc_, additions));
    // Cancel returns zero, and then nothing is written.
    if (!DialogSeam::RunModal(dialog)) return 1;
    std::vector<int> written;
    Diagnostics result;
    // Even when the write fails, written lists the archives that were written, so the message can
    // say that the first of them changed.
    if (!WriteArchiveAdditions(*doc_, additions, dialog.NewArchive(), written, result)) {
        host_->TellUser(title, result,
                        {"", written.empty() ? "The archives are as they were."
                                             : std::string(ArchiveFileName(written[0])) + " was written.",
                         ""});
        host_->ShowStatus("Could not add to the archives");
        return 1;
    }
    std::string into;
    // With both archives written, the status reads, for example, "Wrote 3 files into HardWar.RES
    // and HardUp.RES".
    for (int archive : written) into += std::string(into.empty() ? "" : " and ") + ArchiveFileName(archive);
    const size_t files = additions.Files.size();
    std::string status = "Wrote " + std::to_string(files) + (files == 1 ? " file into " : " files into ") + into;
    if (dialog.MoveLooseCopies()) {
        std::vector<std::string> moved;
        Diagnostics moving;
        // Loose copies are looked for in the working folder, ".".
        const bool ok = MoveLooseCopies(*doc_, additions, ".", moved, moving);
        std::string names;
        for (const std::string& name : moved) names += (names.empty() ? "" : ", ") + name;
        if (!moved.empty()) status += "; moved " + names + " into " + kWrittenToArchiveFolder + "/";
        // If a move fails, the archives have still been written; the user is told which copies
        // stayed where they are.
        if (!ok)
            host_->TellUser(title, moving,
                            {"", "The archives were written; the loose copies not moved stay where they are.", ""});
        // The list is refilled because loose copies that were moved no longer shadow the archives'
        // entries.
        Refill();
    }
    host_->ShowStatus(status);
    return 1;
}

}  // namespace moldrake
