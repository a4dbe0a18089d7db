#include "engine/HeadlessDevices.h"

namespace {

// Every test programme runs headless, however it is started.
struct HeadlessEnvironment {
    HeadlessEnvironment() { HeadlessDevices::choose_drivers(); }
};

const HeadlessEnvironment headless_environment;

}  // namespace
