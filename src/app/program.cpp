#include "app/program.h"

#include "app/ctl3d.h"
#include "app/mainwindow.h"
#include "app/resources.h"
#include "app/userfiles.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "rules/registry.h"
#include "util/text.h"

#include <cstdio>
#include <filesystem>

namespace {

// Where an installed program's data lies, from the folder of its executable: PREFIX/bin
// beside PREFIX/share/davav/.
constexpr const char* InstalledDataFolder = "../share/davav/";

std::string& DefinitionFileText() {
    static std::string path;
    return path;
}

// The rule functions of the program's game set while the program runs.
const TRuleRegistry*& ProgramFunctions() {
    static const TRuleRegistry* functions = nullptr;
    return functions;
}

} // namespace

const std::string& DefinitionFile() {
    return DefinitionFileText();
}

const TRuleRegistry* ProgramRuleFunctions() {
    return ProgramFunctions();
}

void SetProgramPaths(const std::string& executablePath) {
    const size_t slash = executablePath.rfind('/');
    const std::string directory =
        slash == std::string::npos ? std::string("./") : executablePath.substr(0, slash + 1);
    std::string name =
        slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    // The extension is what follows the last '.' of the name (a leading '.' starts none).
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    const std::string file = name + ".INI";
    // A portable copy holds its definition file beside itself; an installed one finds it
    // in the data folder. Where neither holds one, the program directory stays beside the
    // executable, as for a portable copy.
    std::error_code error;
    std::string programDirectory = directory;
    if (!std::filesystem::exists(directory + file, error) &&
        std::filesystem::exists(directory + InstalledDataFolder + file, error))
        programDirectory =
            std::filesystem::path(directory + InstalledDataFolder).lexically_normal().string();
    SetProgramDirectory(programDirectory);
    DefinitionFileText() = ProgramDirectory() + file;
}

namespace {

TStartOptions& Options() {
    static TStartOptions options;
    return options;
}

} // namespace

const TStartOptions& StartOptions() {
    return Options();
}

TStartOptions ReadStartOptions(int argc, const char* const* argv) {
    TStartOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if ((word == "--game" || word == "--deal") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (word == "--game") {
                options.Game = value;
                continue;
            }
            const int32_t deal = util::TextToInt(value.c_str());
            if (deal >= 1) {
                options.Deal = deal;
                continue;
            }
        }
        std::fprintf(stderr, "davav: '%s' is passed over (davav [--game NAME] [--deal N])\n",
                     word.c_str());
    }
    return options;
}

int RunDavav(const std::string& executablePath, const TStartOptions& options) {
    Options() = options;
    InstallCtl3dDefaults();
    // The loader finds the 3-D controls library in the program directory, so the
    // directory is known first.
    SetProgramPaths(executablePath);
    LoadCtl3d(ProgramInstance());
    // Writes cut short by a killed copy of the program leave their temporaries behind.
    profile::RemoveStaleTemporaries(ProgramDirectory());
    TidyUserFolders();
    {
        // The plug-ins go after the window that played with them.
        TRuleRegistry functions;
        LoadRuleFunctions(functions, DefinitionFile());
        ProgramFunctions() = &functions;
        RegisterProgramResources();
        {
            TGameApp app("Davav");
            app.Run();
        }
        ProgramFunctions() = nullptr;
    }
    // The last exit step: the 3-D controls library goes after everything that used it.
    FreeCtl3d(ProgramInstance());
    return 0;
}
