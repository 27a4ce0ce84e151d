#include <fx.h>

#include "ui/GLTestWindow.h"

int main(int argc, char* argv[]) {
    FXApp application("Moldrake", "Moldrake");
    application.init(argc, argv);
    new moldrake::GLTestWindow(&application);
    application.create();
    return application.run();
}
