// davav-check: reads a main definition file with the further files its [GAMES] FILES key
// names, and reports every problem it finds as "FILE:LINE: error: MESSAGE" or
// "FILE:LINE: warning: MESSAGE". The program reports nothing about a definition; the
// checker hands each part to the engine's own reader in its explain mode, which says where
// it does not read as written, and adds what no reader of one text can see.
//
// What it checks, by section of the main file:
//   [GAMES] and submenus   every item's section is found; FILES names readable files
//   [CARDS], [FUNCTIONS]   every module loads; every function name is exported
//   every game section     its keys, the six fields of each pile (rule texts by their
//                          grammar, pile references against the game's piles, rule
//                          functions against the registry), WIN, DECKS, the deal against
//                          the decks, the layout at the classic card size
#pragma once
#include "report.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace check {

struct TCheckOptions {
    // The folder module names and FILES entries are relative to, as the program directory
    // is for the program; empty: the folder of each main file.
    std::string ProgramDir;
};

// Exit status: no error, an error found, or a file that cannot be read at all.
constexpr int CheckClean = 0;
constexpr int CheckErrors = 1;
constexpr int CheckUnreadable = 2;

// Checks one main definition file (and its further files) into report. order numbers the
// files in the order they are read, for the order of the output; it is advanced past them.
// CheckUnreadable when path cannot be read, else CheckClean (the report tells the rest).
int CheckMainFile(const std::string& path, const TCheckOptions& options, TReport& report,
                  int& order);

// Checks every main file and writes the report to out; the exit status of the whole.
int CheckDefinitionFiles(const std::vector<std::string>& paths, const TCheckOptions& options,
                         std::ostream& out);

} // namespace check
