// Placeholder: replaced by the commands of this area.
#include "cli/Cli.h"
namespace moldrake::cli {
std::vector<Command> ShpCommands() { return {}; }
}  // namespace moldrake::cli
