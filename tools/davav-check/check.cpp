// The checks of a main definition file: its further files, its plug-ins and card sets, its
// Games menu, and every game section of every file read.
#include "check.h"

#include "checks.h"

#include "app/commands.h"
#include "model/game.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "rules/registry.h"
#include "util/text.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>

namespace check {

namespace {

// As the program reads these lists.
constexpr int ItemCapacity = 80; // an ITEMn of [GAMES], a submenu or [CARDS]
constexpr int MaxCardSets = LastCardSetCommand - FirstCardSetCommand + 1;
// The window's game commands, in their two ranges.
constexpr int MaxMenuGames =
    (LastGameCommand - FirstGameCommand + 1) + (LastMoreGameCommand - FirstMoreGameCommand + 1);
constexpr int MaxGameMenuDepth = 16; // sections read at once, [GAMES] included

// Sections the program reads for what they are, never as games.
constexpr const char* ReservedSections[] = {"SETUP", "GAMES", "CARDS", "FUNCTIONS"};

std::string ItemKey(int n) {
    return "ITEM" + util::IntToText(n);
}

std::string WithoutFirstAmpersand(std::string text) {
    if (size_t amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
    return text;
}

// The pieces of a list value split at every ",", as the program splits it.
std::vector<std::string> Pieces(const std::string& value) {
    std::vector<std::string> pieces;
    std::string text = value;
    char* cursor = nullptr;
    for (char* piece = util::Tokenize(text.data(), ',', &cursor); piece;
         piece = util::Tokenize(nullptr, ',', &cursor))
        pieces.emplace_back(piece);
    return pieces;
}

class TMainCheck {
  public:
    TMainCheck(const std::string& path, const TCheckOptions& options, TReport& report, int& order)
        : Options(options), Report(report), Order(order) {
        Main.Name = {Order++, path};
        Main.Path = path;
    }

    int Run();

  private:
    std::string Shown(const std::string& resolved) const;
    TDefinitionFile* FileAt(int source);
    void FurtherFiles();
    void Functions();
    void CardSets();
    void Menu(const std::string& section, std::vector<std::string>& reading, int& games);
    // Warnings for the keys of a numbered list that are never read: ITEMend was not read,
    // and told of already unless atLimit (the list stopped at its limit before it).
    void ListEnd(const std::string& section, int end, bool atLimit, bool files);
    void Games();

    const TCheckOptions& Options;
    TReport& Report;
    int& Order;
    TDefinitionFile Main;
    std::string ShownFolder; // how the report names the program directory
    std::vector<std::string> Files;
    std::vector<std::unique_ptr<TDefinitionFile>> Further; // one per entry of Files
    // The rule functions the program enters from the main file, for the rule texts.
    TRuleRegistry RuleFunctions;
    std::set<std::string> Submenus; // folded names
    struct TMenuGame {
        std::string Section;
        int Line;
    };
    std::vector<TMenuGame> MenuGames;
};

int TMainCheck::Run() {
    if (!profile::ReadLines(Main.Path, Main.Lines)) {
        Report.Error(Main.Name, 0, "cannot be read");
        return CheckUnreadable;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    if (Options.ProgramDir.empty()) {
        const fs::path folder = fs::path(Main.Path).parent_path();
        ShownFolder = folder.empty() ? "" : folder.string() + "/";
        SetProgramDirectory(fs::absolute(folder.empty() ? "." : folder, error).string());
    } else {
        ShownFolder = Options.ProgramDir;
        if (ShownFolder.back() != '/') ShownFolder += '/';
        SetProgramDirectory(fs::absolute(Options.ProgramDir, error).string());
    }
    ReportIgnoredLines(Report, Main);
    FurtherFiles();
    Functions();
    CardSets();
    if (Main.Lines.Section("GAMES")) {
        std::vector<std::string> reading;
        int games = 0;
        Menu("GAMES", reading, games);
    }
    Games();
    return CheckClean;
}

// A file the program found by its path relative to the program directory, named as the
// user named the program directory.
std::string TMainCheck::Shown(const std::string& resolved) const {
    const std::string& dir = ProgramDirectory();
    if (resolved.starts_with(dir)) return ShownFolder + resolved.substr(dir.size());
    return resolved;
}

TDefinitionFile* TMainCheck::FileAt(int source) {
    if (source == -1) return &Main;
    if (source < 0 || size_t(source) >= Further.size()) return nullptr;
    return Further[size_t(source)].get();
}

// FILES -> entry { "," entry }: each a file relative to the program directory.
void TMainCheck::FurtherFiles() {
    Files = engine::GameFiles(Main.Path);
    Further.resize(Files.size());
    const TSectionLines* games = Main.Lines.Section("GAMES");
    const TKeyLine* key = games ? games->Key("FILES") : nullptr;
    if (!key) return;
    if (key->Value.size() > size_t(GameFilesCapacity))
        Report.Warning(Main.Name, key->Line,
                       "FILES is longer than 256 characters: the rest is never read" +
                           Near(key->Value.substr(GameFilesCapacity)));
    const std::string cut = key->Value.substr(0, GameFilesCapacity);
    if (Pieces(cut).size() > size_t(MaxGameFiles))
        Report.Warning(Main.Name, key->Line,
                       "FILES names more than 32 files: the ones after the 32nd are never read");
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> read = {fs::weakly_canonical(Main.Path, error)};
    for (size_t i = 0; i < Files.size(); ++i) {
        if (Files[i].empty()) continue; // names no file, and is passed over
        auto file = std::make_unique<TDefinitionFile>();
        file->Path = ResolveProgramPath(Files[i]);
        if (!profile::ReadLines(file->Path, file->Lines)) {
            Report.Error(Main.Name, key->Line,
                         "FILES entry names no readable file" + Near(Files[i]));
            continue;
        }
        // Every game of a file searched already is found there first.
        const fs::path canonical = fs::weakly_canonical(file->Path, error);
        if (std::find(read.begin(), read.end(), canonical) != read.end()) {
            Report.Warning(Main.Name, key->Line,
                           "FILES entry names a file that is searched before it" + Near(Files[i]));
            continue;
        }
        read.push_back(canonical);
        file->Name = {Order++, Shown(file->Path)};
        ReportIgnoredLines(Report, *file);
        Further[i] = std::move(file);
    }
}

// ITEMn -> module { "," NAME }: the plug-in loads, and exports every name.
void TMainCheck::Functions() {
    const TSectionLines* section = Main.Lines.Section("FUNCTIONS");
    int n = 1;
    int entries = 4; // the built-ins
    for (; section && n <= MaxRuleModules; ++n) {
        const std::string key = ItemKey(n);
        const TKeyLine* line = section->Key(key);
        const std::string value =
            profile::ReadString("FUNCTIONS", key.c_str(), "", RuleItemCapacity, Main.Path);
        if (!line) break;
        if (value.empty()) {
            Report.Warning(Main.Name, line->Line, "an empty item ends the list");
            break;
        }
        if (line->Value.size() > size_t(RuleItemCapacity))
            Report.Warning(Main.Name, line->Line,
                           "the item is longer than 256 characters: the rest is never read" +
                               Near(line->Value.substr(RuleItemCapacity)));
        const std::vector<std::string> pieces = Pieces(value);
        const HMODULE module = LoadLibrary(pieces[0].c_str());
        if (module < HINSTANCE_ERROR) {
            Report.Error(Main.Name, line->Line, "the plug-in cannot be loaded" + Near(pieces[0]));
            continue;
        }
        for (size_t i = 1; i < pieces.size(); ++i) {
            const std::string& name = pieces[i];
            if (name.empty()) {
                if (i + 1 < pieces.size())
                    Report.Warning(Main.Name, line->Line,
                                   "the names after an empty one are never entered" +
                                       Near(pieces[i + 1]));
                break;
            }
            if (!GetProcAddress(module, name.c_str())) {
                Report.Error(Main.Name, line->Line,
                             "the plug-in exports no function of this name: it and the names "
                             "after it are not entered" +
                                 Near(name));
                break;
            }
            if (entries >= MaxRuleFunctions) {
                Report.Warning(Main.Name, line->Line,
                               "the registry already holds 100 functions: this name and the "
                               "ones after it are not entered" +
                                   Near(name));
                break;
            }
            ++entries;
            if (name.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                Report.Warning(Main.Name, line->Line,
                               "a name with lower-case letters can never be called: rule "
                               "texts call names in upper case" +
                                   Near(name));
        }
        FreeLibrary(module);
    }
    if (section) ListEnd("FUNCTIONS", n, n > MaxRuleModules, false);
    LoadRuleFunctions(RuleFunctions, Main.Path);
}

// ITEMn -> module "," label: the card set loads and gives the program its pictures. It is
// loaded as the window and the runner load card sets, as a resource module only: a shared
// object named as a card set is refused without being mapped, so none of its code runs.
void TMainCheck::CardSets() {
    const TSectionLines* section = Main.Lines.Section("CARDS");
    if (!section) return;
    int n = 1;
    for (; n <= MaxCardSets; ++n) {
        const std::string key = ItemKey(n);
        const TKeyLine* line = section->Key(key);
        const std::string value =
            profile::ReadString("CARDS", key.c_str(), "", ItemCapacity, Main.Path);
        const size_t comma = value.find(',');
        if (!line || comma == std::string::npos || comma + 1 >= value.size()) {
            if (line)
                Report.Warning(Main.Name, line->Line,
                               "ends the list: an item is a card set, a comma and a label" +
                                   Near(value));
            break;
        }
        const std::string name = value.substr(0, comma);
        const HMODULE module = LoadResourceModule(name.c_str());
        if (module == LoadBadFormat) {
            Report.Error(Main.Name, line->Line,
                         "not a card set (a folder of pictures or a PNG or BMP strip)" +
                             Near(name));
            continue;
        }
        if (module < HINSTANCE_ERROR) {
            Report.Error(Main.Name, line->Line, "the card set cannot be loaded" + Near(name));
            continue;
        }
        FreeLibrary(module);
        if (!engine::CardSetGivesPictures(name))
            Report.Error(Main.Name, line->Line,
                         "the card set holds no card pictures (neither a CARDS strip nor a "
                         "BLANK picture)" +
                             Near(name));
    }
    ListEnd("CARDS", n, n > MaxCardSets, false);
}

// ITEMn -> type "," label: G a game, S a submenu read from the section the label names.
void TMainCheck::Menu(const std::string& section, std::vector<std::string>& reading, int& games) {
    const TSectionLines* lines = Main.Lines.Section(section);
    reading.push_back(section);
    int n = 1;
    for (;; ++n) {
        const std::string key = ItemKey(n);
        const TKeyLine* line = lines ? lines->Key(key) : nullptr;
        const std::string value =
            profile::ReadString(section.c_str(), key.c_str(), "", ItemCapacity, Main.Path);
        const size_t comma = value.find(',');
        if (!line || comma == std::string::npos || comma + 1 >= value.size()) {
            if (line)
                Report.Warning(Main.Name, line->Line,
                               "ends the list: an item is a type, a comma and a label" +
                                   Near(value));
            break;
        }
        if (line->Value.size() > size_t(ItemCapacity))
            Report.Warning(Main.Name, line->Line,
                           "the item is longer than 80 characters: the label is cut there" +
                               Near(line->Value.substr(ItemCapacity)));
        const std::string label = value.substr(comma + 1);
        const char type = util::UpperAscii(value[0]);
        if (type == 'G') {
            if (games >= MaxMenuGames) {
                Report.Error(Main.Name, line->Line,
                             "the Games menu holds at most " + util::IntToText(MaxMenuGames) +
                                 " games: this one gets no entry");
                continue;
            }
            ++games;
            MenuGames.push_back({WithoutFirstAmpersand(label), line->Line});
        } else if (type == 'S') {
            const std::string inner = WithoutFirstAmpersand(label);
            // A section named as a submenu is never taken for a game, read or not.
            Submenus.insert(util::UpperAscii(inner));
            bool cycle = false;
            for (const std::string& s : reading) cycle = cycle || util::EqualNoCase(s, inner);
            if (cycle) {
                Report.Error(Main.Name, line->Line,
                             "the submenu leads back to [" + inner +
                                 "], which is being read: its items are not shown");
            } else if (int(reading.size()) >= MaxGameMenuDepth) {
                Report.Error(Main.Name, line->Line,
                             "submenus nest at most 16 deep: this one's items are not shown");
            } else if (!Main.Lines.Section(inner)) {
                Report.Error(Main.Name, line->Line,
                             "the main file has no section [" + inner + "] for this submenu");
            } else {
                Menu(inner, reading, games);
            }
        } else {
            Report.Warning(Main.Name, line->Line,
                           "the type is neither G (a game) nor S (a submenu): the item is "
                           "skipped" +
                               Near(value.substr(0, comma)));
        }
    }
    if (lines) ListEnd(section, n, false, section == "GAMES");
    reading.pop_back();
}

void TMainCheck::ListEnd(const std::string& section, int end, bool atLimit, bool files) {
    const TSectionLines* lines = Main.Lines.Section(section);
    for (const TKeyLine& key : lines->Keys) {
        const std::string folded = util::UpperAscii(key.Name);
        if (files && folded == "FILES") continue;
        const std::string number = folded.starts_with("ITEM") ? folded.substr(4) : "";
        const bool numbered =
            !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
        if (!numbered) {
            Report.Warning(Main.Name, key.Line,
                           "[" + lines->Name + "] has no such key: it is never read" +
                               Near(key.Name));
        } else if (number[0] == '0') {
            Report.Warning(Main.Name, key.Line,
                           "never read: item numbers are written without leading zeros" +
                               Near(key.Name));
        } else if (number.size() > 9 || std::stoi(number) > end ||
                   (atLimit && std::stoi(number) == end)) {
            Report.Warning(Main.Name, key.Line,
                           (end == 1
                                ? std::string("never read: the list has no ITEM1")
                                : "never read: the list ends with ITEM" + std::to_string(end - 1)) +
                               Near(key.Name));
        }
    }
}

// Every game section of every file, as the program finds it: a menu game that no file
// holds is an error, a section that a file earlier in the search holds too is never played.
void TMainCheck::Games() {
    for (const TMenuGame& game : MenuGames) {
        if (engine::FindGame(Main.Path, Files, game.Section) != -2) continue;
        const TDefinitionFile* holder = nullptr;
        const TSectionLines* lines = nullptr;
        for (int source = -1; !lines && source < int(Further.size()); ++source)
            if (TDefinitionFile* f = FileAt(source)) {
                holder = f;
                lines = f->Lines.Section(game.Section);
            }
        if (!lines) {
            Report.Error(Main.Name, game.Line,
                         "no file holds the section [" + game.Section + "] of this game");
            continue;
        }
        Report.Error(Main.Name, game.Line,
                     "the section [" + game.Section + "] (" + holder->Name.Shown + ":" +
                         std::to_string(lines->Line) + ") makes no pile");
        CheckGameSection(Report, *holder, *lines, engine::NoPiles(RuleFunctions));
    }

    for (int source = -1; source < int(Further.size()); ++source) {
        TDefinitionFile* file = FileAt(source);
        if (!file) continue;
        for (const TSectionLines& section : file->Lines.Sections) {
            const std::string folded = util::UpperAscii(section.Name);
            bool reserved = source == -1 && Submenus.count(folded);
            for (const char* name : ReservedSections) reserved = reserved || folded == name;
            if (reserved) continue;
            TGameView game;
            if (!engine::LoadGame(file->Path, section.Name, RuleFunctions, game)) continue;
            const int found = engine::FindGame(Main.Path, Files, section.Name);
            if (found == source) {
                CheckGameSection(Report, *file, section, game);
                continue;
            }
            const TDefinitionFile* first = FileAt(found);
            const TSectionLines* played = first ? first->Lines.Section(section.Name) : nullptr;
            if (played)
                Report.Warning(file->Name, section.Line,
                               "the program finds the game [" + section.Name + "] first in " +
                                   first->Name.Shown + ":" + std::to_string(played->Line) +
                                   ": this section is never played");
        }
    }
}

} // namespace

int CheckMainFile(const std::string& path, const TCheckOptions& options, TReport& report,
                  int& order) {
    return TMainCheck(path, options, report, order).Run();
}

int CheckDefinitionFiles(const std::vector<std::string>& paths, const TCheckOptions& options,
                         std::ostream& out) {
    TReport report;
    int order = 0;
    bool unreadable = false;
    for (const std::string& path : paths)
        unreadable = CheckMainFile(path, options, report, order) == CheckUnreadable || unreadable;
    report.Print(out);
    if (unreadable) return CheckUnreadable;
    return report.HasErrors() ? CheckErrors : CheckClean;
}

} // namespace check
