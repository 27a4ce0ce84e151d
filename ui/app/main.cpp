#include <fx.h>

#include "common/Allocator.h"
#include "ui/GLTestWindow.h"

int main(int argc, char* argv[]) {
    moldrake::TuneAllocator();
    FXApp application("Moldrake", "Moldrake");
    application.init(argc, argv);
    auto* window = new moldrake::GLTestWindow(&application);
    application.create();
    // The toolkit has taken its own options; what is left is a model to open.
    if (argc > 1) window->OpenModelFile(argv[1]);
    return application.run();
}
