/*
 * Builds the "Import/Export Settings" tab page as a column of rows, each a label with a text field
 * or a check button, and keeps pointers to the widgets. Read copies their current state into an
 * ImportExportSettings each time it is called. The reload check is not part of what Read returns;
 * it is reached through ReloadCheck.
 */
#include "ui/SettingsPanel.h"

namespace moldrake {

// None of the page's widgets sends a message: the map is empty.
FXIMPLEMENT(SettingsPanel, FXHorizontalFrame, nullptr, 0)

SettingsPanel* SettingsPanel::Add(FXTabBook* book) {
    // The tab item is made before the page, because an FXTabBook pairs each tab item with the
    // window that follows it among its children.
    new FXTabItem(book, "Im&port/Export Settings", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    return new SettingsPanel(book);
}

// The page has 10-pixel padding and 4-pixel spacing between children.
SettingsPanel::SettingsPanel(FXComposite* book)
    : FXHorizontalFrame(book, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
    auto* rows = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    // Every row is appended to `rows`, so the order of the calls below is the order of the rows,
    // top to bottom.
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
    auto check = [&](const char* label, const char* tip) {
        auto* button = new FXCheckButton(row(), label, nullptr, 0, CHECKBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
        button->setCheck(FALSE);
        button->setTipText(tip);
        return button;
    };

    // The field texts are not checked here; Read passes them on unparsed as ScaleText and
    // AmbientScaleText.
    scale_ = field("Scale: ", "100");
    colourTextured_ = check("Colour textured materials",
                            "Save Obj: textured materials keep their palette colour in the MTL file");
    convertSprs_ = check("Convert SPRs to BMPs automaticallyy",
                         "Save Obj: write every SPR texture as a BMP file beside the MTL file");
    ambientScale_ = field("Scale Ambient Colour: ", "0.5");
    narrowObj_ = check("Read OBJ as the narrow dialect",
                       "Load Obj: read only the program's old OBJ dialect (faces told apart by their slashes)");
    reload_ = check("Reload When the File Changes",
                    "Open the model again when its file is saved by another program (asks first when there are "
                    "unsaved edits)");
    // Unlike the other checks, which check() turns off, this one starts on.
    reload_->setCheck(TRUE);
}

ImportExportSettings SettingsPanel::Read() const {
    ImportExportSettings options;
    options.ScaleText = scale_->getText().text();
    // getCheck can return TRUE, FALSE or MAYBE, and only TRUE counts as on.
    options.ColourTextured = colourTextured_->getCheck() == TRUE;
    options.ConvertSprs = convertSprs_->getCheck() == TRUE;
    options.AmbientScaleText = ambientScale_->getText().text();
    // Checked gives the narrow dialect; unchecked, or MAYBE, gives the standard one.
    options.Dialect = narrowObj_->getCheck() == TRUE ? ObjDialect::Narrow : ObjDialect::Standard;
    return options;
}

}  // namespace moldrake
