// A stand-in 3-D controls library for the tests: it exports the five entry points and
// notes every call, with the file name it was loaded under, in the file that the
// environment variable DAVAV_CTL3D_LOG names. DAVAV_CTL3D_REFUSE=1 makes Ctl3dRegister
// fail.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Note(const char* entry, long value) {
    const char* log = std::getenv("DAVAV_CTL3D_LOG");
    if (!log) return;
    Dl_info info{};
    const char* self = "?";
    if (dladdr(reinterpret_cast<void*>(&Note), &info) && info.dli_fname) {
        self = std::strrchr(info.dli_fname, '/');
        self = self ? self + 1 : info.dli_fname;
    }
    if (FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "%s %s %ld\n", self, entry, value);
        std::fclose(f);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int Ctl3dRegister(uint16_t instance) {
    Note("Ctl3dRegister", instance);
    const char* refuse = std::getenv("DAVAV_CTL3D_REFUSE");
    return refuse && *refuse == '1' ? 0 : 1;
}

__attribute__((visibility("default"))) int Ctl3dUnregister(uint16_t instance) {
    Note("Ctl3dUnregister", instance);
    return 1;
}

__attribute__((visibility("default"))) int Ctl3dAutoSubClass(uint16_t instance) {
    Note("Ctl3dAutoSubClass", instance);
    return 1;
}

__attribute__((visibility("default"))) int Ctl3dSubclassDlg(uint16_t dialog, uint16_t) {
    Note("Ctl3dSubclassDlg", dialog);
    return 1;
}

__attribute__((visibility("default"))) int32_t Ctl3dCtlColorEx(uint16_t message, uint16_t,
                                                               int32_t) {
    Note("Ctl3dCtlColorEx", message);
    return 0;
}
}
