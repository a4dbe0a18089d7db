// The game itself in its replay and record modes, as a player or a script
// runs it: signals, closed and full standard streams, a crash, no display,
// no memory.
#include "input_audio/Input.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/Signals.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The sanitizers that map shadow memory, far more than a limit on the
// process's data leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUELVANE_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define QUELVANE_SHADOW_MEMORY 1
#endif
#endif
#ifndef QUELVANE_SHADOW_MEMORY
#define QUELVANE_SHADOW_MEMORY 0
#endif

namespace {

using Button = Input::Button;

std::string read_text(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A pipe is beyond the reach of a file-size limit.
enum class Stream { File, Closed, Full, Pipe };

// One run of the game, in a scratch home of its own.
struct GameOptions {
    explicit GameOptions(std::vector<std::string> arguments) : arguments(std::move(arguments)) {}

    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;  // an empty value removes it
    Stream out = Stream::File;
    Stream err = Stream::File;
    // Sent once the game plays: it handles the signal and its sound device
    // has begun to write (SDL's disk driver, into a file of the test's), which
    // comes after its window; or called with the pid, for what a test does to
    // a running game.
    int signal = 0;
    std::function<void(pid_t)> while_running;
    rlim_t data_limit = RLIM_INFINITY;
    // The largest file the game may write, as on a disk that fills up.
    rlim_t file_limit = RLIM_INFINITY;
    // Where it runs; empty for the project's root.
    std::filesystem::path directory;
};

struct Outcome {
    int status = -1;  // the exit status, or minus the signal that ended it
    std::string out;
    std::string err;
};

class GameRun : public ::testing::Test {
protected:
    TempFolder home;
    std::filesystem::path const root = std::filesystem::current_path();

    Outcome run(GameOptions const& how) {
        std::map<std::string, std::string> changes = {
            {"HOME", home.path().string()},
            {"XDG_CONFIG_HOME", (home.path() / "config").string()},
            {"QUELVANE_DATA_DIR", (root / "content").string()},
            {"SDL_VIDEODRIVER", "offscreen"},
            {"SDL_RENDER_DRIVER", "software"},
            {"SDL_AUDIODRIVER", "dummy"},
            // SDL unloads libraries that keep allocations of theirs.
            {"ASAN_OPTIONS",
             std::string(std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS")
                                                                : "") +
                 ":detect_leaks=0"}};
        std::filesystem::path const sound = home.path() / "sound.raw";
        std::filesystem::remove(sound);
        if (how.signal != 0) {
            changes["SDL_AUDIODRIVER"] = "disk";
            changes["SDL_DISKAUDIOFILE"] = sound.string();
        }
        for (auto const& [key, value] : how.environment) changes[key] = value;
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string const variable = *entry;
            if (changes.count(variable.substr(0, variable.find('='))) == 0) {
                variables.push_back(variable);
            }
        }
        for (auto const& [key, value] : changes) {
            if (!value.empty()) variables.push_back(key + "=" + value);
        }
        std::vector<char*> envp;
        for (auto& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string binary = QUELVANE_BINARY;
        std::vector<std::string> arguments = how.arguments;
        std::vector<char*> argv{binary.data()};
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        std::filesystem::path const out_file = home.path() / "stdout.txt";
        std::filesystem::path const err_file = home.path() / "stderr.txt";
        auto const open_stream = [](Stream stream, std::filesystem::path const& file) {
            if (stream == Stream::Full) return open("/dev/full", O_WRONLY);
            return open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        };
        int const out = open_stream(how.out, out_file);
        int err_pipe[2] = {-1, -1};
        if (how.err == Stream::Pipe && pipe2(err_pipe, O_CLOEXEC) != 0) return {};
        int const err = how.err == Stream::Pipe ? err_pipe[1] : open_stream(how.err, err_file);
        pid_t const pid = fork();
        if (pid == 0) {
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            if (how.out == Stream::Closed) close(STDOUT_FILENO);
            if (how.err == Stream::Closed) close(STDERR_FILENO);
            if (how.data_limit != RLIM_INFINITY) {
                struct rlimit const limit{how.data_limit, how.data_limit};
                setrlimit(RLIMIT_DATA, &limit);
            }
            if (!how.directory.empty() && chdir(how.directory.c_str()) != 0) _exit(126);
            if (how.file_limit != RLIM_INFINITY) {
                struct rlimit const limit{how.file_limit, how.file_limit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            // What the game does about a signal, a limit or a closed pipe is its own.
            default_dispositions();
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(out);
        close(err);
        std::string piped;
        auto const drain = [&piped, &err_pipe] {
            char buffer[4096];
            for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;)
                piped.append(buffer, static_cast<std::size_t>(n));
        };
        if (err_pipe[0] >= 0) fcntl(err_pipe[0], F_SETFL, O_NONBLOCK);

        bool const fast =
            std::find(how.arguments.begin(), how.arguments.end(), "--fast") != how.arguments.end();
        Outcome outcome;
        auto const start = std::chrono::steady_clock::now();
        bool acted = how.signal == 0 && !how.while_running;
        int status = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
                break;
            }
            // A fast replay opens no sound device: its handler alone shows it plays.
            std::error_code no_sound;
            if (!acted && how.signal != 0 && catches(pid, how.signal) &&
                (fast || (std::filesystem::file_size(sound, no_sound) > 0 && !no_sound))) {
                kill(pid, how.signal);
                acted = true;
            }
            if (!acted && how.while_running) {
                how.while_running(pid);
                acted = true;
            }
            if (err_pipe[0] >= 0) drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (outcome.status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        outcome.out = read_text(out_file);
        outcome.err = read_text(err_file);
        if (err_pipe[0] >= 0) {
            drain();
            close(err_pipe[0]);
            outcome.err = piped;
        }
        return outcome;
    }

    // A replay of `frames` frames of `elapsed` ms on the title screen, with
    // the buttons of `presses` pressed, one a frame, from the first frame.
    std::string write_replay(std::string const& name, std::uint32_t frames, unsigned int elapsed,
                             std::vector<Button> const& presses = {}) {
        std::string const path = (home.path() / name).string();
        ReplayWriter writer;
        EXPECT_TRUE(writer.open(path, 77)) << writer.error();
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            Input::State state;
            if (frame < presses.size()) state.held = state.pressed = {presses[frame]};
            if (frame > 0 && frame <= presses.size()) state.released = {presses[frame - 1]};
            writer.add(state, elapsed);
        }
        EXPECT_TRUE(writer.close()) << writer.error();
        return path;
    }

    // The first golden replay's game, its player then left standing for
    // `frames` frames of 16 ms on the planet, where each frame costs its
    // creatures' and the player's steps: 3,000,000 take seconds to replay fast.
    std::string write_landing_and_stay(std::string const& name, std::uint32_t frames) {
        ReplayReader golden;
        EXPECT_TRUE(golden.open("tests/replays/first-landing.qvr")) << golden.error();
        std::string const path = (home.path() / name).string();
        ReplayWriter writer;
        EXPECT_TRUE(writer.open(path, golden.seed())) << writer.error();
        while (golden.next()) writer.add(golden.state(), golden.elapsed());
        for (std::uint32_t frame = 0; frame < frames; ++frame) writer.add(Input::State(), 16);
        EXPECT_TRUE(writer.close()) << writer.error();
        return path;
    }
};

// Whether `out` is the one line of a digest, marked as partial or not.
bool is_digest(std::string const& out, bool partial) {
    std::string const end = partial ? " (partial)\n" : "\n";
    std::size_t const digits = 16;
    return out.size() == 8 + digits + end.size() && out.rfind("digest: ", 0) == 0 &&
           out.find_first_not_of("0123456789abcdef", 8) == 8 + digits &&
           out.compare(8 + digits, end.size(), end) == 0;
}

// F and F12 in a replay switch the window and would take a picture, but the
// player's settings and pictures are not touched.
TEST_F(GameRun, AReplayWritesNoneOfThePlayersFiles) {
    std::string const replay =
        write_replay("presses.qvr", 6, 16, {Button::Fullscreen, Button::Screenshot});
    Outcome const outcome = run(GameOptions({"--replay", replay}));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(is_digest(outcome.out, false)) << outcome.out;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "config" / "quelvane"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Pictures"));
}

// SIGINT and SIGTERM stop a replay, windowed or fast, as they stop the game:
// the digest of where it stopped is marked, and so is the status. Either
// replay lasts far longer than a run may wait (ten minutes of play, or seconds
// of planet frames replayed fast), so one that ends by itself fails.
TEST_F(GameRun, AStoppedReplayPrintsAPartialDigestAndExitsWithThree) {
    std::string const slow = write_replay("slow.qvr", 3, 600000);
    std::string const long_replay = write_landing_and_stay("long.qvr", 3000000);
    struct Case {
        std::vector<std::string> arguments;
        int signal;
    };
    for (Case const& c :
         {Case{{"--replay", slow}, SIGINT}, Case{{"--replay", long_replay, "--fast"}, SIGTERM}}) {
        GameOptions how(c.arguments);
        how.signal = c.signal;
        Outcome const outcome = run(how);
        EXPECT_EQ(outcome.status, 3) << c.arguments.back() << "\n" << outcome.err;
        EXPECT_TRUE(is_digest(outcome.out, true)) << outcome.out;
    }
}

TEST_F(GameRun, ADigestThatCannotBeWrittenFailsTheRun) {
    std::string const replay = write_replay("short.qvr", 10, 16);
    for (Stream const out : {Stream::Closed, Stream::Full}) {
        GameOptions how({"--replay", replay, "--fast"});
        how.out = out;
        Outcome const outcome = run(how);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("quelvane: cannot write the digest: "), std::string::npos)
            << outcome.err;
    }
}

// A recording killed while it plays, its standard error closed so that
// nothing of the game's own can slip into the file: what reached the disk
// replays, with one line saying the file was cut off.
TEST_F(GameRun, ARecordingKilledWhileItPlaysReplaysUpToWhereItWasCut) {
    std::filesystem::path const recording = home.path() / "crash.qvr";
    GameOptions how({"--seed", "5", "--record", recording.string()});
    how.err = Stream::Closed;
    how.while_running = [&recording](pid_t pid) {
        // Until the first chunk of frames is on the disk.
        for (int wait = 0; wait < 3000; ++wait) {
            std::error_code error;
            if (std::filesystem::file_size(recording, error) > 18 + 12 && !error) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
    };
    EXPECT_EQ(run(how).status, -SIGKILL);

    ReplayReader reader;
    ASSERT_TRUE(reader.open(recording.string())) << reader.error();
    EXPECT_TRUE(reader.cut_off());
    EXPECT_GT(reader.frames(), 0u);
    Outcome const replayed = run(GameOptions({"--replay", recording.string(), "--fast"}));
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_TRUE(is_digest(replayed.out, false)) << replayed.out;
    EXPECT_EQ(replayed.err, "quelvane: " + recording.string() +
                                " was cut off (its game did not end it); replaying its " +
                                std::to_string(reader.frames()) + " frames\n");
}

// For GameOptions::while_running: waits for the game's first word on its
// standard error, then tells whether it still runs 300 ms later, and ends it.
std::function<void(pid_t)> plays_on_until_stopped(std::filesystem::path const& err,
                                                  bool& played_on) {
    return [err, &played_on](pid_t pid) {
        for (int wait = 0; wait < 3000 && read_text(err).empty(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A game that gave up on its own would be gone by then; one that
        // plays on is there however slow the machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Running, not a zombie: "pid (name) state ...".
        std::string const stat = read_text("/proc/" + std::to_string(pid) + "/stat");
        std::size_t const name_end = stat.rfind(')');
        played_on = name_end != std::string::npos && stat.size() > name_end + 2 &&
                    stat[name_end + 2] != 'Z';
        kill(pid, SIGTERM);
    };
}

// A disk that fills up while the game is recorded: said once, when it
// happens; the game plays on until it is asked to quit, and its status says
// the recording failed.
TEST_F(GameRun, AFullDiskIsReportedOnceAndTheGamePlaysOn) {
    std::filesystem::path const recording = home.path() / "full.qvr";
    std::filesystem::path const err = home.path() / "stderr.txt";
    GameOptions how({"--seed", "5", "--record", recording.string()});
    how.file_limit = 200;
    bool played_on = false;
    how.while_running = plays_on_until_stopped(err, played_on);
    Outcome const outcome = run(how);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "quelvane: cannot record to " + recording.string() +
                               ": File too large; the game plays on unrecorded\n");
    EXPECT_EQ(outcome.out, "");
    ReplayReader reader;
    ASSERT_TRUE(reader.open(recording.string())) << reader.error();
    EXPECT_TRUE(reader.cut_off());
}

// A recording whose first bytes cannot be written, to a device that takes no
// byte or past the file-size limit, fails as a later write does: that is
// said once, the game is played all the same, and a file there before stays
// as it was, with nothing left beside it.
TEST_F(GameRun, ARecordingThatCannotBeginIsSaidAndTheGamePlaysOn) {
    std::filesystem::path const err = home.path() / "stderr.txt";
    GameOptions full({"--record=/dev/full"});
    bool played_on = false;
    full.while_running = plays_on_until_stopped(err, played_on);
    Outcome const outcome = run(full);
    EXPECT_TRUE(played_on);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "quelvane: cannot record to /dev/full: No space left on device; the game plays on "
              "unrecorded\n");
    EXPECT_EQ(outcome.out, "");

    std::filesystem::path const folder = home.path() / "recordings";
    std::filesystem::create_directories(folder);
    std::filesystem::path const precious = folder / "precious.qvr";
    std::ofstream(precious) << "an older game";
    GameOptions limited({"--seed", "5", "--record", precious.string()});
    // Below the recording's first bytes; the message goes down a pipe, which
    // the limit does not reach, and the game is stopped once it plays.
    limited.file_limit = 10;
    limited.err = Stream::Pipe;
    limited.signal = SIGTERM;
    Outcome const stopped = run(limited);
    EXPECT_EQ(stopped.status, 2) << stopped.err;
    // SDL's disk driver speaks after it.
    EXPECT_EQ(stopped.err.substr(0, stopped.err.find('\n') + 1),
              "quelvane: cannot record to " + precious.string() +
                  ": File too large; the game plays on unrecorded\n");
    EXPECT_EQ(read_text(precious), "an older game");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// Nobody sees or hears a fast replay, so it reads none of the game's images
// and sounds and says nothing of them, wherever they are or are not.
TEST_F(GameRun, AFastReplayLoadsAndMentionsNoData) {
    std::string const replay = write_replay("presses.qvr", 300, 16, {Button::Start});
    std::filesystem::path const empty = home.path() / "empty";
    std::filesystem::create_directories(empty);
    struct Case {
        std::string data;
        std::filesystem::path directory;
    };
    for (Case const& c :
         {Case{empty.string(), {}}, Case{(home.path() / "absent").string(), home.path()}}) {
        GameOptions how({"--replay", replay, "--fast"});
        how.environment = {{"QUELVANE_DATA_DIR", c.data}};
        how.directory = c.directory;
        Outcome const outcome = run(how);
        EXPECT_EQ(outcome.status, 0) << c.data;
        EXPECT_EQ(outcome.err, "") << c.data;
        EXPECT_TRUE(is_digest(outcome.out, false)) << outcome.out;
    }
}

// Without a display the game never starts, so the file named to record to
// stays as it was, and nothing is left beside it.
TEST_F(GameRun, ARecordingThatNeverBeginsLeavesTheFileAsItWas) {
    std::filesystem::path const folder = home.path() / "recordings";
    std::filesystem::create_directories(folder);
    std::filesystem::path const precious = folder / "precious.qvr";
    std::ofstream(precious) << "an older game";
    GameOptions how({"--record", precious.string()});
    how.environment = {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    Outcome const outcome = run(how);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(read_text(precious), "an older game");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// Out of memory: one line and status 1, not an abort. The limit on the
// process's data is far below what reading a large replay file takes.
TEST_F(GameRun, OutOfMemoryIsOneLineAndStatusOne) {
#if QUELVANE_SHADOW_MEMORY
    GTEST_SKIP() << "the sanitizer's shadow memory needs more than the limit";
#endif
    std::filesystem::path const large = home.path() / "large.qvr";
    std::ofstream(large).close();
    std::filesystem::resize_file(large, 60u << 20);
    GameOptions how({"--replay", large.string(), "--fast"});
    how.data_limit = 32u << 20;
    Outcome const outcome = run(how);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quelvane: out of memory\n");
}

}  // namespace
