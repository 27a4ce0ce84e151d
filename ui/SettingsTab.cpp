// The "&Import/Export Settings" tab: the options of the OBJ conversions.
#include "ui/GLTestWindow.h"

namespace moldrake {

void GLTestWindow::BuildSettingsTab() {
    SettingsTab = new FXTabItem(TabBook, "&Import/Export Settings", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    auto* page = new FXHorizontalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
    auto* rows = new FXVerticalFrame(page, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    auto row = [&] { return new FXHorizontalFrame(rows, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4); };

    FXHorizontalFrame* scaleRow = row();
    new FXLabel(scaleRow, "Scale: ", nullptr, JUSTIFY_LEFT, 0, 0, 0, 0, 2, 2, 2, 2);
    ScaleField = new FXTextField(scaleRow, 10, nullptr, 0, TEXTFIELD_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    ScaleField->setText("100");

    ColourTexturedCheck = new FXCheckButton(row(), "Colour textured materials", nullptr, 0, CHECKBUTTON_NORMAL, 0, 0,
                                            0, 0, 2, 2, 2, 2);
    ColourTexturedCheck->setCheck(FALSE);
    ConvertSprsCheck = new FXCheckButton(row(), "Convert SPRs to BMPs automaticallyy", nullptr, 0,
                                         CHECKBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    ConvertSprsCheck->setCheck(FALSE);

    FXHorizontalFrame* ambientRow = row();
    new FXLabel(ambientRow, "Scale Ambient Colour: ", nullptr, JUSTIFY_LEFT, 0, 0, 0, 0, 2, 2, 2, 2);
    AmbientScaleField = new FXTextField(ambientRow, 10, nullptr, 0, TEXTFIELD_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    AmbientScaleField->setText("0.5");

    NarrowObjCheck = new FXCheckButton(row(), "Read OBJ as the narrow dialect", nullptr, 0, CHECKBUTTON_NORMAL, 0, 0,
                                       0, 0, 2, 2, 2, 2);
    NarrowObjCheck->setCheck(FALSE);
}

ImportExportSettings GLTestWindow::ReadImportExportSettings() const {
    ImportExportSettings options;
    options.ScaleText = ScaleField->getText().text();
    options.ColourTextured = ColourTexturedCheck->getCheck() == TRUE;
    options.ConvertSprs = ConvertSprsCheck->getCheck() == TRUE;
    options.AmbientScaleText = AmbientScaleField->getText().text();
    options.Dialect = NarrowObjCheck->getCheck() == TRUE ? ObjDialect::Narrow : ObjDialect::Standard;
    return options;
}

}  // namespace moldrake
