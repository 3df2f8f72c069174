// The program's frame: the program-wide texts set at start-up, and the whole run from
// start-up through the message loop to shutdown.
#pragma once
#include <string>

// The main definition file: the program directory, the executable's name without its
// extension, and ".INI". Every read and write of the program without another file named
// goes to it.
const std::string& DefinitionFile();

// Sets the program directory (of the module loader) and the main definition file from
// the executable's full path.
void SetProgramPaths(const std::string& executablePath);

// The whole run of the program whose executable lies at executablePath; the exit code.
int RunDavav(const std::string& executablePath);
