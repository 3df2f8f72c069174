// A shared object for the module loader's tests: one rule-function-shaped export and
// one that keeps state, to show that the same loaded code is reached each time.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT uint8_t TWICE(const char* args, int16_t prev, int16_t cur) {
    return args && args[0] == 'Y' && cur == 2 * prev;
}

EXPORT int CALLS() {
    static int calls = 0;
    return ++calls;
}
