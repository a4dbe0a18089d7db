#include "support/Headless.h"

namespace {

// Every test programme runs headless, however it is started.
struct HeadlessEnvironment {
    HeadlessEnvironment() { use_headless_sdl(); }
};

const HeadlessEnvironment headless_environment;

}  // namespace
