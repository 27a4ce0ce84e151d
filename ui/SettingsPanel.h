// The "&Import/Export Settings" page: the options of the OBJ and glTF conversions, and whether the
// model is reloaded when its file changes on disk. They live only in the page's widgets; the
// commands read them when they run.
#pragma once

#include <fx.h>

#include "obj/ObjInterchange.h"
#include "ui/PanelHost.h"

namespace moldrake {

class SettingsPanel : public FXHorizontalFrame {
    FXDECLARE(SettingsPanel)

public:
    // Makes the tab item "&Import/Export Settings" and the page.
    static SettingsPanel* Add(FXTabBook* book);

    // The options as the widgets show them now.
    ImportExportSettings Read() const;

    FXTabItem* TabItem() const { return TabItemOf(this); }
    FXTextField* ScaleField() const { return scale_; }
    FXTextField* AmbientScaleField() const { return ambientScale_; }
    FXCheckButton* ColourTexturedCheck() const { return colourTextured_; }
    FXCheckButton* ConvertSprsCheck() const { return convertSprs_; }
    FXCheckButton* NarrowObjCheck() const { return narrowObj_; }  // "Read OBJ as the narrow dialect"
    FXCheckButton* ReloadCheck() const { return reload_; }        // "Reload When the File Changes"

protected:
    SettingsPanel() {}

private:
    explicit SettingsPanel(FXComposite* book);

    FXTextField* scale_ = nullptr;
    FXTextField* ambientScale_ = nullptr;
    FXCheckButton* colourTextured_ = nullptr;
    FXCheckButton* convertSprs_ = nullptr;
    FXCheckButton* narrowObj_ = nullptr;
    FXCheckButton* reload_ = nullptr;
};

}  // namespace moldrake
