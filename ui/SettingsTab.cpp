// The "&Import/Export Settings" tab: the options of the OBJ conversions.
#include "ui/GLTestWindow.h"

namespace moldrake {

// Builds the tab item and its page straight in TabBook and stores the widgets in GLTestWindow's
// members. The item must come before the page, because the tab book pairs each item with the
// window that follows it.
void GLTestWindow::BuildSettingsTab() {
    SettingsTab = new FXTabItem(TabBook, "&Import/Export Settings", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    auto* page = new FXHorizontalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
    auto* rows = new FXVerticalFrame(page, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    auto row = [&] { return new FXHorizontalFrame(rows, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4); };
    // A row with a label and a 10-column field holding `text`.
    auto field = [&](const char* label, const char* text) {
        FXHorizontalFrame* line = row();
        new FXLabel(line, label, nullptr, JUSTIFY_LEFT, 0, 0, 0, 0, 2, 2, 2, 2);
        auto* textField = new FXTextField(line, 10, nullptr, 0, TEXTFIELD_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
        textField->setText(text);
        return textField;
    };
    // A row with a check button, off.
    auto check = [&](const char* label) {
        auto* button = new FXCheckButton(row(), label, nullptr, 0, CHECKBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
        button->setCheck(FALSE);
        return button;
    };

    // Rows are appended in call order: scale, two checks, ambient scale, then the dialect check.
    // Every check starts off, and there is no reload row here.
    ScaleField = field("Scale: ", "100");
    ColourTexturedCheck = check("Colour textured materials");
    ConvertSprsCheck = check("Convert SPRs to BMPs automaticallyy");
    AmbientScaleField = field("Scale Ambient Colour: ", "0.5");
    NarrowObjCheck = check("Read OBJ as the narrow dialect");
}

// Reads the widgets as they are now, so the values come from the moment of the call.
ImportExportSettings GLTestWindow::ReadImportExportSettings() const {
    ImportExportSettings options;
    // The scale texts are copied unparsed; a number is only checked by the code that uses them.
    options.ScaleText = ScaleField->getText().text();
    options.ColourTextured = ColourTexturedCheck->getCheck() == TRUE;
    options.ConvertSprs = ConvertSprsCheck->getCheck() == TRUE;
    options.AmbientScaleText = AmbientScaleField->getText().text();
    // Only a check set to TRUE selects the narrow dialect; FALSE and MAYBE give the standard one.
    options.Dialect = NarrowObjCheck->getCheck() == TRUE ? ObjDialect::Narrow : ObjDialect::Standard;
    return options;
}

}  // namespace moldrake
