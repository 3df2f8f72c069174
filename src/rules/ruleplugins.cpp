// Filling a game set's rule-function registry from the plug-ins named under [FUNCTIONS] of
// its main definition file; the registry releases them when it goes.
#include "platform/module.h"
#include "platform/profile.h"
#include "rules/registry.h"
#include "util/text.h"

#include <string>
#include <vector>

// item -> module { "," NAME }
bool LoadRuleFunctions(TRuleRegistry& registry, const std::string& mainFile) {
    // A missing plug-in is passed over silently.
    const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    registry.AddBuiltins();
    for (int n = 1; registry.ModuleCount() < MaxRuleModules; ++n) {
        const std::string key = "ITEM" + util::IntToText(n);
        std::string value =
            profile::ReadString("FUNCTIONS", key.c_str(), "", RuleItemCapacity, mainFile);
        if (value.empty()) break;
        std::vector<char> text(value.begin(), value.end());
        text.push_back('\0');
        char* cursor = nullptr;
        const char* file = util::Tokenize(text.data(), ',', &cursor);
        const HMODULE module = LoadLibrary(file);
        // A failed load keeps its place with its failure code.
        registry.KeepModule(module);
        if (module < HINSTANCE_ERROR) continue;
        // The names stop at the first one that is empty, not exported or refused.
        for (const char* name = util::Tokenize(nullptr, ',', &cursor); name;
             name = util::Tokenize(nullptr, ',', &cursor)) {
            if (name[0] == '\0') break;
            void* address = GetProcAddress(module, name);
            if (address == nullptr) break;
            if (!registry.Add(name, reinterpret_cast<TRuleFunction>(address))) break;
        }
    }
    SetErrorMode(oldMode);
    return true;
}
