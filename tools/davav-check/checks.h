// The checks of one definition file's parts, shared by the files of the checker.
#pragma once
#include "engine.h"
#include "report.h"

#include "model/notes.h"
#include "platform/profile.h"

#include <string>
#include <string_view>

namespace check {

using profile::TKeyLine;
using profile::TSectionLines;

// A definition file being checked: how the report names it, where it lies, and its lines
// as the profile service reads them.
struct TDefinitionFile {
    TFileName Name;
    std::string Path;
    profile::TFileLines Lines;
};

// Checks one game section as the program plays it: its keys, every pile's six fields, the
// deal as a whole, and the layout at the classic size. game holds the piles the engine
// made of it, and the table it loaded them into with the game set's rule functions.
void CheckGameSection(TReport& report, const TDefinitionFile& file, const TSectionLines& section,
                      const TGameView& game);

// Warnings for the lines of a file that the profile service passes over.
void ReportIgnoredLines(TReport& report, const TDefinitionFile& file);

// Reports the notes an engine reader gave on text, on line, each as "FIELD: REASON" near
// the part of the text it is about.
void ReportNotes(TReport& report, const TFileName& file, int line, const std::string& field,
                 std::string_view text, const TTextNotes& notes);

} // namespace check
