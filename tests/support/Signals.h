#pragma once

#include <signal.h>
#include <sys/types.h>

#include <fstream>
#include <string>

// Whether process `pid` catches `signal`, as SDL's handler does once the game
// has started its devices (and a child not yet turned into the game does not).
inline bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long const mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1u;
        }
    }
    return false;
}

// In a child about to become the game: the signal dispositions a shell gives
// a program it starts, whatever the test inherited. A test runner started in
// the background ignores SIGINT, and the game would inherit that, so SDL
// would not catch it.
inline void default_dispositions() {
    for (int const signal : {SIGINT, SIGTERM, SIGPIPE, SIGXFSZ}) ::signal(signal, SIG_DFL);
}
