// "About Moldrake": the program's version, what it is for, and the libraries it is built with,
// each with its licence. Built on the caller's stack with the main window as owner and run through
// DialogSeam::RunModal; "OK" closes it.
#pragma once

#include <fx.h>

#include <string>

namespace moldrake {

// The program's version, as the build sets it ("0.04").
const char* ProgramVersion();

class AboutDialog : public FXDialogBox {
    FXDECLARE(AboutDialog)

public:
    explicit AboutDialog(FXWindow* owner);
    ~AboutDialog() override;

    // Every text the dialog shows, line by line, top to bottom.
    std::string Text() const;

protected:
    AboutDialog() {}

private:
    FXFont* titleFont_ = nullptr;
};

}  // namespace moldrake
