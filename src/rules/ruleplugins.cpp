// Filling the rule-function registry from the plug-ins named under [FUNCTIONS] of the
// main definition file, and releasing them at shutdown.
#include "platform/module.h"
#include "platform/profile.h"
#include "rules/registry.h"
#include "util/text.h"

#include <string>
#include <vector>

namespace {

// The plug-ins in the order of their items; a failed load keeps its place with its
// failure code.
HMODULE Modules[MaxRuleModules];
int ModuleCount = 0;

} // namespace

// item -> module { "," NAME }
bool LoadRuleFunctions(const std::string& mainFile) {
    // A missing plug-in is passed over silently.
    const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    AddBuiltinRuleFunctions();
    for (int n = 1; ModuleCount < MaxRuleModules; ++n) {
        const std::string key = "ITEM" + util::IntToText(n);
        std::string value =
            profile::ReadString("FUNCTIONS", key.c_str(), "", RuleItemCapacity, mainFile);
        if (value.empty()) break;
        std::vector<char> text(value.begin(), value.end());
        text.push_back('\0');
        char* cursor = nullptr;
        const char* file = util::Tokenize(text.data(), ',', &cursor);
        const HMODULE module = LoadLibrary(file);
        Modules[ModuleCount++] = module;
        if (module < HINSTANCE_ERROR) continue;
        // The names stop at the first one that is empty, not exported or refused.
        for (const char* name = util::Tokenize(nullptr, ',', &cursor); name;
             name = util::Tokenize(nullptr, ',', &cursor)) {
            if (name[0] == '\0') break;
            void* address = GetProcAddress(module, name);
            if (address == nullptr) break;
            if (!AddRuleFunction(name, reinterpret_cast<TRuleFunction>(address))) break;
        }
    }
    SetErrorMode(oldMode);
    return true;
}

void FreeRuleFunctions() {
    // Entries point into the modules: forget them before the code goes.
    ClearRuleFunctions();
    while (ModuleCount > 0) {
        const HMODULE module = Modules[--ModuleCount];
        if (module >= HINSTANCE_ERROR) FreeLibrary(module);
    }
}

int RuleModuleCount() {
    return ModuleCount;
}
