// The program's frame: the program-wide texts set at start-up, and the whole run from
// start-up through the message loop to shutdown.
#pragma once
#include <cstdint>
#include <string>

// The main definition file: the program directory, the executable's name without its
// extension, and ".INI". Every read and write of the program without another file named
// goes to it.
const std::string& DefinitionFile();

// The rule functions of the program's game set, the plug-ins of its definition file's
// [FUNCTIONS] among them, while RunDavav runs; none outside it.
class TRuleRegistry;
const TRuleRegistry* ProgramRuleFunctions();

// Sets the program directory (of the module loader) and the main definition file from
// the executable's full path. The program directory is the executable's folder, unless
// that holds no definition file and the installed data folder ../share/davav/ beside it
// does (an installed program in PREFIX/bin): then it is PREFIX/share/davav/.
void SetProgramPaths(const std::string& executablePath);

// Where a start asked to begin: "--game NAME" a game by its menu name (without regard to
// case or its '&'), "--deal N" deal number N of it (or of the game chosen last). Words the
// program does not know are passed over, each with a line on standard error.
struct TStartOptions {
    std::string Game;
    int32_t Deal = 0;
};
TStartOptions ReadStartOptions(int argc, const char* const* argv);

// The options of the current run.
const TStartOptions& StartOptions();

// The whole run of the program whose executable lies at executablePath; the exit code.
int RunDavav(const std::string& executablePath, const TStartOptions& options = {});
