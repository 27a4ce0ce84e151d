/*
 * Builds the About dialog: a bold, enlarged title with the program version, a short description, a
 * three-column table of linked libraries with what each is used for and its licence, and an OK
 * button. The dialog owns the title font it makes and deletes it in its destructor. Text() walks
 * the widget tree depth first and collects the text of every label that is not a button, so
 * everything the dialog shows can be read as one string, top to bottom.
 */
#include "ui/AboutDialog.h"

namespace moldrake {

// There is no message map of its own: OK's ID_ACCEPT is handled by FXDialogBox and ends the modal
// run with a nonzero result.
FXIMPLEMENT(AboutDialog, FXDialogBox, nullptr, 0)

namespace {

// What the program links, and under which terms. The header-only libraries are compiled in.
struct Library {
    const char* Name;
    const char* Use;
    const char* Licence;
};
// Each entry becomes one row of three labels in the table, in the order given here.
const Library kLibraries[] = {
    {"FOX Toolkit", "the window and its widgets", "GNU LGPL 2.1 or later, with the FOX Library Licence addendum"},
    {"Mesa (OpenGL)", "drawing the 3d view", "MIT licence"},
    {"GLU", "the view's projection and texture mipmaps", "SGI Free Software Licence B 2.0"},
    {"libpng, zlib", "PNG pictures and glTF textures", "PNG Reference Library Licence 2; zlib licence"},
    {"libjpeg-turbo", "JPEG pictures", "IJG licence, BSD 3-clause and zlib licences"},
    {"stb_image", "BMP and TGA pictures", "MIT licence or public domain (Unlicense)"},
    {"nlohmann/json", "glTF files and JSON output", "MIT licence"},
    {"TinyGLTF", "glTF files", "MIT licence"},
    {"fast_float", "numbers in OBJ files", "MIT, Apache 2.0 or Boost Software Licence 1.0"},
};

// A child's own text comes before the texts of its children, and siblings follow getFirst/getNext
// order, so the table's labels come out row by row: name, use, licence.
void AddLines(std::string& text, const FXWindow* window) {
    for (const FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        if (const auto* label = dynamic_cast<const FXLabel*>(child)) {
            // FXButton derives from FXLabel, so without this test the "&OK" caption would be
            // collected too.
            if (!dynamic_cast<const FXButton*>(label)) text += std::string(label->getText().text()) + "\n";
        }
        AddLines(text, child);
    }
}

}  // namespace

// MOLDRAKE_VERSION has to be defined by the build, or this line does not compile.
const char* ProgramVersion() { return MOLDRAKE_VERSION; }

AboutDialog::AboutDialog(FXWindow* owner)
    : FXDialogBox(owner, "About Moldrake", DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE, 0, 0, 0, 0, 16, 16, 12, 12, 6,
                  6) {
    auto* title = new FXLabel(this, FXString("Moldrake ") + ProgramVersion(), nullptr, LAYOUT_FILL_X | JUSTIFY_LEFT);
    FXFontDesc desc;
    // Starting from the application's normal font keeps the title the same face, so only its
    // weight and size differ.
    getApp()->getNormalFont()->getFontDesc(desc);
    desc.weight = FXFont::Bold;
    // Integer arithmetic: a size of 90 becomes 135, and 95 becomes 142.
    desc.size = desc.size * 3 / 2;
    titleFont_ = new FXFont(getApp(), desc);
    title->setFont(titleFont_);
    new FXLabel(this,
                "Views and edits the 3D models of the game HardWar (.SHP, .WHP), its material\n"
                "libraries, palette and textures, and moves models to and from OBJ and glTF.",
                nullptr, LAYOUT_FILL_X | JUSTIFY_LEFT);
    new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    new FXLabel(this, "Built with:", nullptr, LAYOUT_FILL_X | JUSTIFY_LEFT);

    // With MATRIX_BY_COLUMNS and three columns, every three labels added form one row; 8 is the
    // left padding, 12 the gap between columns and 2 the gap between rows.
    auto* table = new FXMatrix(this, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 8, 0, 0, 0, 12, 2);
    for (const Library& library : kLibraries) {
        FXString name = library.Name;
        // The toolkit says which version runs.
        if (name == "FOX Toolkit") name.format("FOX Toolkit %d.%d.%d", fxversion[0], fxversion[1], fxversion[2]);
        new FXLabel(table, name, nullptr, JUSTIFY_LEFT);
        new FXLabel(table, library.Use, nullptr, JUSTIFY_LEFT);
        new FXLabel(table, library.Licence, nullptr, JUSTIFY_LEFT);
    }
    new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    // BUTTON_INITIAL makes OK the default button, so Enter closes the dialog.
    new FXButton(this, "&OK", nullptr, this, ID_ACCEPT,
                 BUTTON_DEFAULT | BUTTON_INITIAL | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 4,
                 4);
}

// The title label only points at titleFont_, so the dialog deletes the font itself.
AboutDialog::~AboutDialog() { delete titleFont_; }

// Gives the dialog's contents as plain text without drawing anything on screen.
std::string AboutDialog::Text() const {
    std::string text;
    AddLines(text, this);
    return text;
}

}  // namespace moldrake
