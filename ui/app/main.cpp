#include <fx.h>

#include <string>
#include <vector>

#include "common/Allocator.h"
#include "common/Platform.h"
#include "ui/GLTestWindow.h"

int main(int argc, char* argv[]) {
    moldrake::TuneAllocator();
    // The arguments as UTF-8, before the toolkit takes its own options out of argv.
    const std::vector<std::string> arguments = moldrake::ProgramArguments(argc, argv);
    FXApp application("Moldrake", "Moldrake");
    application.init(argc, argv);
    auto* window = new moldrake::GLTestWindow(&application);
    application.create();
    // The toolkit has taken its own options; what is left is a model to open.
    if (argc > 1) window->OpenModelFile(arguments.back());
    return application.run();
}
