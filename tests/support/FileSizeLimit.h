#pragma once

#include "engine/Util.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// What a child process did under a file-size limit.
struct LimitedRun {
    // The exit status, or minus the signal that ended it (-SIGXFSZ when a
    // write past the limit killed it).
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `body` in a child process whose files may grow to `limit` bytes, as
// the game runs: the default disposition of SIGXFSZ, then what the game's
// entry point does about it (Util::let_writes_fail). The child's standard
// streams are pipes, which no file-size limit reaches, read back whole.
inline LimitedRun with_file_size_limit(rlim_t limit, std::function<int()> const& body) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t const pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit const rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        Util::let_writes_fail();
        int const status = body();
        fflush(stdout);
        fflush(stderr);
        _exit(status);
    }
    close(out[1]);
    close(err[1]);
    LimitedRun run;
    auto const drain = [](int fd, std::string& into) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            into.append(buffer, static_cast<std::size_t>(n));
        close(fd);
    };
    // The child writes little enough for a pipe's buffer, so one pipe is
    // drained after the other.
    drain(out[0], run.out);
    drain(err[0], run.err);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}
