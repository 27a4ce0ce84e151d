// What the 3d view's place shows until a model is open: how to begin, the recent files and the
// models of the working folder, each opened by a click.
#pragma once

#include <fx.h>

#include <string>
#include <vector>

#include "ui/PanelHost.h"

namespace moldrake {

class StartPage : public FXVerticalFrame {
    FXDECLARE(StartPage)

public:
    enum { ID_OPEN = FXVerticalFrame::ID_LAST, ID_OPEN_LAST = ID_OPEN + 64, ID_LAST };

    StartPage(FXComposite* parent, PanelHost& host);

    // Shows these files (full paths; those that no longer exist are left out) under "Recent Files"
    // and "Models in the working folder", each a button that opens it.
    void Fill(const std::vector<std::string>& recent, const std::vector<std::string>& folderModels);
    // The buttons that open a file, in order: the recent files, then the folder's models.
    const std::vector<FXButton*>& OpenButtons() const { return buttons_; }
    const std::vector<std::string>& Paths() const { return paths_; }

    // The models (.shp, .whp, .obj, .glb, .gltf) of `folder`, sorted by name.
    static std::vector<std::string> ModelsIn(const std::string& folder);

    long onOpen(FXObject*, FXSelector, void*);

protected:
    StartPage() {}

private:
    void AddFiles(FXComposite* group, const std::vector<std::string>& paths, const char* none);

    PanelHost* host_ = nullptr;
    FXVerticalFrame* recent_ = nullptr;
    FXVerticalFrame* folder_ = nullptr;
    std::vector<FXButton*> buttons_;
    std::vector<std::string> paths_;
};

}  // namespace moldrake
