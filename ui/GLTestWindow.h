// The main window: the shell around the panels. It owns the document and holds the tab book with
// the five pages (ViewPanel, FileInfoPanel, MaterialsPanel, SettingsPanel, ArchivesPanel), the command panel, the
// status line, the recent files, drag and drop, the questions before work is lost, and the title.
//
// Its code: GLTestWindow.cpp (construction, message map, keys, the model commands, undo and
// redo), WindowStatus.cpp (title and status line), WindowOpen.cpp (the one open path, recent
// files, drag and drop, new materials of a conversion), WindowUnsavedWork.cpp (the questions
// before work is lost or a file replaced, exit), WindowArchivePaths.cpp (the archive paths and
// "Set" commands), ObjCommands.cpp and GltfCommands.cpp; every save goes through the
// DocumentSaver. Adding a page: make its panel class (ui/PanelHost.h says how) and add it in the
// constructor after the others.
#pragma once

#include <fx.h>

#include <string>
#include <vector>

#include "edit/Document.h"
#include "obj/NewMaterials.h"
#include "ui/DialogSeam.h"
#include "ui/PanelHost.h"

namespace moldrake {

class ViewPanel;
class FileInfoPanel;
class MaterialsPanel;
class SettingsPanel;
class ArchivesPanel;
class ProblemsPanel;
class WindowMenus;
class LiveReload;

class GLTestWindow : public FXMainWindow, public PanelHost, public DocumentListener {
    FXDECLARE(GLTestWindow)

public:
    enum {
        ID_LOAD_SHP = FXMainWindow::ID_LAST,
        ID_SAVE_SHP,
        ID_LOAD_OBJ,
        ID_SAVE_OBJ,
        ID_SET_HARDWAR_RES,
        ID_SET_HARDUP_RES,
        ID_LOAD_GLTF,
        ID_SAVE_GLTF,
        ID_UNDO,
        ID_REDO,
        ID_EXIT,
        ID_OPEN_RECENT,
        ID_STATUS_FADE,  // the status message gone stale: "Ready" again
        ID_LAST
    };

    explicit GLTestWindow(FXApp* app);
    ~GLTestWindow() override;
    void create() override;
    // The window is never smaller than the size its pages need (every widget at least its own
    // size, so nothing overlaps or is cut): that size is its minimum, for the window manager too,
    // and the window grows to it when what the pages show needs more.
    void layout() override;

    // Opens an SHP (or WHP), OBJ or glTF file as the model: the load commands, recent files, drag
    // and drop and the command line all come here. Asks before unsaved edits are dropped and
    // tells the user when the file cannot be read; false when the model was not replaced.
    bool OpenModelFile(const std::string& path) override;
    // The same, when the caller has asked about unsaved edits already.
    bool OpenModelFileAsked(const std::string& path);
    // The opened model's file read again (it changed on disk): as OpenModelFileAsked, but the model
    // read takes the old one's place as one undo step, and the conversion's warnings are not told
    // again when they are those told last time.
    bool ReloadModelFile(const std::string& path);
    // A text/uri-list from a drop: opens the first .shp, .whp, .obj, .glb or .gltf file in it.
    bool OpenDroppedFiles(const std::string& uriList);

    Document& Doc() { return doc_; }
    ViewPanel* View() const { return view_; }
    FileInfoPanel* FileInfo() const { return fileInfo_; }
    MaterialsPanel* Materials() const { return materials_; }
    SettingsPanel* Settings() const { return settings_; }
    ArchivesPanel* Archives() const { return archives_; }
    ProblemsPanel* Problems() const { return problems_; }
    FXTabBook* TabBook() const { return tabBook_; }
    WindowMenus* Menus() const { return menus_; }
    LiveReload* Reload() const { return reload_; }
    // The command panel's button that sends `id` (ID_LOAD_SHP, ID_UNDO, ...); null when none does.
    FXButton* CommandButton(FXSelector id) const;
    FXRecentFiles* RecentFiles() const { return recentFiles_; }
    FXMenuButton* RecentFilesButton() const { return recentButton_; }
    FXLabel* StatusMessageLabel() const { return statusMessage_; }
    FXLabel* StatusCountsLabel() const { return statusCounts_; }
    // The counts of the model's errors and warnings ("2 errors, 1 warning"), from the Problems page.
    FXLabel* StatusProblemsLabel() const { return statusProblems_; }
    FXLabel* StatusPathLabel() const { return statusPath_; }
    // The start folder of the model file dialogs.
    const std::string& ModelFolder() const { return modelFolder_; }
    const std::string& HardWarResPath() const { return archivePaths_[0]; }
    const std::string& HardUpResPath() const { return archivePaths_[1]; }

    // PanelHost
    using PanelHost::TellUser;
    void TellUser(const std::string& title, const std::string& text,
                  MessageKind kind = MessageKind::Failure) override;
    void ShowStatus(const std::string& message) override;
    DocumentSaver& Saver() override { return saver_; }
    bool OpenModelBytes(const Bytes& bytes, const std::string& name) override;
    bool ConfirmOverwrite(const std::string& path) override;
    void SelectionShown() override;
    void SurfacePicked(int surface, bool showPage) override;

    void DocumentChanged(const DocumentChange& change) override;

    long onCmdLoadShp(FXObject*, FXSelector, void*);
    long onCmdSaveShp(FXObject*, FXSelector, void*);
    long onCmdLoadObj(FXObject*, FXSelector, void*);
    long onCmdSaveObj(FXObject*, FXSelector, void*);
    long onCmdLoadGltf(FXObject*, FXSelector, void*);
    long onCmdSaveGltf(FXObject*, FXSelector, void*);
    long onCmdSetArchive(FXObject*, FXSelector, void*);
    long onCmdUndo(FXObject*, FXSelector, void*);
    long onCmdRedo(FXObject*, FXSelector, void*);
    long onUpdUndo(FXObject*, FXSelector, void*);
    long onUpdRedo(FXObject*, FXSelector, void*);
    long onCmdExit(FXObject*, FXSelector, void*);
    long onClose(FXObject*, FXSelector, void*);
    long onCmdOpenRecent(FXObject*, FXSelector, void*);
    long onStatusFade(FXObject*, FXSelector, void*);
    // How long a status message stays before the line says "Ready" again.
    static constexpr FXuint kStatusMilliseconds = 10000;
    long onDndMotion(FXObject*, FXSelector, void*);
    long onDndDrop(FXObject*, FXSelector, void*);

protected:
    GLTestWindow() {}

private:
    void BuildCommandPanel();
    void BuildStatusLine();
    void AddShortcuts();
    // The archive paths: read at start while the two "Set" buttons are made (0: HardWar.RES,
    // 1: HardUp.RES), chosen with a "Set" command, written back at exit.
    void ReadArchivePathAtStart(int which);
    void WriteArchivePathsAtExit();
    void SetArchive(int which);
    bool LoadShpFile(const std::string& path);
    bool LoadObjModelFile(const std::string& path);
    bool LoadGltfModelFile(const std::string& path);
    // After a conversion: when materials of the new model are in no library, one question offers to
    // add them (records made from `described`, textures written into the working folder) to a
    // library of the user's choice, as one undo step. What was made, and `remarks` on the
    // descriptions (an MTL file that could not be read), join the warnings of `conversion`, and the
    // materials made leave its UnknownMaterials warning.
    void OfferNewMaterials(const std::vector<SourceMaterial>& described, const Warnings& remarks,
                           Diagnostics& conversion);
    // A loaded or converted model becomes the document's; `name` is its name when it has no file
    // of its own (`path` empty).
    void ShowOpenedModel(ShpModel model, const std::string& path, const std::string& verb,
                         const std::string& name = std::string());
    void UpdateTitle();
    // What a conversion of `path` changed or left out, told once: a reload that meets the same
    // remarks again tells nothing.
    void TellConversion(const std::string& title, const Diagnostics& diag, const std::string& path);
    // Asks before unsaved edits (of the model, of the libraries, of the archives in `archives`: 1
    // HardWar.RES, 2 HardUp.RES, 3 both) are dropped: "Save" saves them first, "Discard" drops
    // them, "Cancel" keeps them; true to go ahead.
    bool ConfirmDiscard(bool model, bool libraries, int archives = 0);
    // The unsaved files saved: the model to its SHP file (asked for one when it has none), each
    // library to its own, the archives' pending changes written; false when one was not saved.
    bool SaveUnsaved(bool model, bool libraries, int archives);
    // "&Save SHP As..." once the file is chosen; false when it was not written (the user told).
    bool SaveModelTo(const std::string& path);
    // The extension of `path` in lower case (".shp").
    static std::string LowerExtension(const std::string& path);
    // The file a save command writes: asked for in a save dialog (title, patterns); a name without
    // an extension gets `extension`; asked before another file is replaced. On a choice the model
    // folder becomes the file's; empty when the user cancelled.
    std::string ChooseSaveFile(const char* title, const char* patterns, const char* extension);

    Document doc_;
    DocumentSaver saver_{doc_, *this};
    FXTabBook* tabBook_ = nullptr;
    ViewPanel* view_ = nullptr;
    FileInfoPanel* fileInfo_ = nullptr;
    MaterialsPanel* materials_ = nullptr;
    SettingsPanel* settings_ = nullptr;
    ArchivesPanel* archives_ = nullptr;
    ProblemsPanel* problems_ = nullptr;
    FXVerticalFrame* commands_ = nullptr;
    FXRecentFiles* recentFiles_ = nullptr;
    FXMenuPane* recentMenu_ = nullptr;
    FXMenuButton* recentButton_ = nullptr;
    FXLabel* statusMessage_ = nullptr;
    bool noticeShown_ = false;  // the status line shows a notice of the document until it fades
    FXLabel* statusCounts_ = nullptr;
    FXLabel* statusProblems_ = nullptr;
    FXLabel* statusPath_ = nullptr;
    FXint minimumWidth_ = 0;  // the minimum size told to the window manager
    FXint minimumHeight_ = 0;
    std::string modelFolder_;
    std::string resourceFolder_;  // the folder of the archive chosen last
    // The archive-path file found at start ("settings.txt" when there was none), the two lines
    // read from it, and the paths of HardWar.RES and HardUp.RES.
    std::string settingsFile_ = "settings.txt";
    std::string settingsLines_[2];
    std::string archivePaths_[2];
    WindowMenus* menus_ = nullptr;  // the menu bar (ui/WindowMenus.h)
    LiveReload* reload_ = nullptr;  // reopens the model when its file changes (ui/LiveReload.h)
    bool reloading_ = false;        // ReloadModelFile is reading the model's file again
    std::string conversionTold_;    // the file and the remarks of the last conversion told
};

}  // namespace moldrake
