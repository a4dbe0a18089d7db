#include "input_audio/Settings.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/Mutator.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Button = Input::Button;

namespace {

// The arguments of one add, kept so that they can be compared with what one next hands back.
struct Frame {
    Input::State state;
    unsigned int elapsed;
};

Input::State make_state(Input::ButtonSet held, Input::ButtonSet pressed,
                        Input::ButtonSet released) {
    Input::State state;
    state.held = std::move(held);
    state.pressed = std::move(pressed);
    state.released = std::move(released);
    return state;
}

// Frames that touch every field and the ends of every range.
std::vector<Frame> varied_frames() {
    // Order and number matter to other tests: frames[3] with UINT_MAX and frames[5] with 1000 ms
    // must each end a chunk in the cut test, and the mutation test repeats the list modulo 7.
    std::vector<Frame> frames;
    frames.push_back({Input::State{}, 0});
    frames.push_back({make_state({Button::Right, Button::A}, {Button::Right, Button::A}, {}), 16});
    frames.push_back({make_state({Button::Right, Button::A}, {}, {}), 17});
    frames.push_back(
        {make_state({Button::Fullscreen}, {Button::Fullscreen}, {Button::Right, Button::A}),
         UINT_MAX});
    Input::State axes = make_state({Button::Fullscreen}, {}, {Button::Fullscreen});
    axes.axes[0] = -1;
    axes.axes[5] = 1;
    axes.axes[63] = INT_MIN;
    axes.axes[62] = INT_MAX;
    frames.push_back({axes, 64});
    Input::State text = axes;
    text.released.clear();
    // Axis 0 goes back to rest while the other axes keep their values, so a return to zero has to
    // be recorded as a change like any other.
    text.axes[0] = 0;
    // The length of 9 takes in the zero byte in the middle, the x behind it and the literal's
    // closing zero, so text that was stored up to its first zero byte would not compare equal.
    text.text = std::string("\xC3\xA9t\xC3\xA9 \0x", 9);
    text.editing = true;
    frames.push_back({text, 1000});
    Input::State cleared = text;
    cleared.text.clear();
    cleared.editing = false;
    // Every button a player can bind, so a new one cannot be left unrecorded.
    cleared.held.clear();
    for (auto const& named : Settings::button_names()) cleared.held.insert(named.second);
    cleared.pressed = {Button::Screenshot};
    frames.push_back({cleared, 3});
    return frames;
}

std::string read_bytes(std::string const& path) {
    // A file that does not exist reads as an empty string. The cut test relies on this to get a
    // size of 0 before the first frame.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string write_file(std::string const& path, unsigned int seed,
                       std::vector<Frame> const& frames) {
    ReplayWriter writer;
    // The function returns a value, so ASSERT cannot be used here; a failed open is noted and the
    // helper goes on.
    EXPECT_TRUE(writer.open(path, seed)) << writer.error();
    for (Frame const& frame : frames) writer.add(frame.state, frame.elapsed);
    EXPECT_TRUE(writer.close()) << writer.error();
    return read_bytes(path);
}

bool same(Input::State const& a, Input::State const& b) {
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released &&
           a.axes == b.axes && a.text == b.text && a.editing == b.editing;
}

class ReplayFile : public ::testing::Test {
protected:
    TempContent folder;
    // Made from folder, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string const path = folder.path("game.qvr").string();
};

TEST_F(ReplayFile, EveryFrameReadsBackAsItWasWritten) {
    std::vector<Frame> const frames = varied_frames();
    write_file(path, 0xDEADBEEF, frames);
    ReplayReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_EQ(reader.seed(), 0xDEADBEEFu);
    EXPECT_EQ(reader.frames(), frames.size());
    // The second pass shows that rewind also forgets the last frame's state. Frame 0 expects
    // nothing held, no axis moved and no text, while the last frame leaves every bindable button
    // down.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(reader.next()) << i;
            EXPECT_EQ(reader.elapsed(), frames[i].elapsed) << i;
            EXPECT_TRUE(same(reader.state(), frames[i].state)) << i;
        }
        EXPECT_FALSE(reader.next());
        reader.rewind();
    }
}

// The header and its checksum, then one chunk (its length twice, the frames
// of less than a second and the end, its checksum).
TEST_F(ReplayFile, AQuietFrameTakesTwoBytes) {
    std::string const one = write_file(path, 1, {{Input::State{}, 9}});
    std::string const quiet = write_file(path, 1, std::vector<Frame>(101, {Input::State{}, 9}));
    // That is 14 + 4 bytes of header and 19 of chunk, 37 in all. The longer file has 101 frames of
    // 9 ms, 909 ms together, which stays below a second and so adds no second chunk: 100 more
    // frames cost exactly 200 bytes.
    EXPECT_EQ(one.size(), 14u + 4 + (8 + 2 + 5 + 4));
    EXPECT_EQ(quiet.size() - one.size(), 200u);
}

TEST_F(ReplayFile, AFileThatCannotBeCreatedIsReported) {
    ReplayWriter writer;
    // The folder "missing" does not exist, and the failure has to come from open itself, not from
    // the first add.
    EXPECT_FALSE(writer.open(folder.path("missing/game.qvr").string(), 1));
    EXPECT_NE(writer.error().find("No such file or directory"), std::string::npos)
        << writer.error();
}

// Low byte first: le(7, 4) gives 07 00 00 00. At most 4 bytes may be asked for, since shifting a
// 32-bit value by 32 or more is undefined.
std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The first version's header: the frames follow it as they are.
std::string header(unsigned int version = ReplayFormat::kFirstVersion) {
    // 8 bytes of magic, 2 of version and 4 of seed, here 7, make 14 bytes. The magic is taken by
    // length, so it need not end in a zero byte.
    return std::string(ReplayFormat::kMagic, 8) + le(version, 2) + le(7, 4);
}

// The end mark is a byte with the top bit set, then the number of frames: end(1) is 80 01 00 00
// 00.
std::string end(std::uint32_t frames) { return std::string(1, '\x80') + le(frames, 4); }

// One malformed input and a piece of the error that must name its fault, so that a case cannot
// pass by being refused for another reason.
struct BadBytes {
    char const* name;
    std::string bytes;
    char const* says;
};

// GoogleTest finds this through the argument's namespace and prints the name when a case fails;
// without it the object would be dumped as raw bytes.
void PrintTo(BadBytes const& bad, std::ostream* out) { *out << bad.name; }

class BadReplayBytes : public ::testing::TestWithParam<BadBytes> {};

TEST_P(BadReplayBytes, AreRefusedWithOneLine) {
    ReplayReader reader;
    EXPECT_FALSE(reader.load(GetParam().bytes));
    EXPECT_NE(reader.error().find(GetParam().says), std::string::npos) << reader.error();
    EXPECT_EQ(reader.error().find('\n'), std::string::npos);
    // A refusal leaves nothing to replay, even where good frames came before the fault, as in the
    // CountTooLow case with its two.
    EXPECT_EQ(reader.frames(), 0u);
    EXPECT_FALSE(reader.next());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplayBytes,
    ::testing::Values(
        BadBytes{"Empty", "", "empty"},
        BadBytes{"WrongMagic", "QVREPLAZ" + le(1, 2) + le(7, 4) + end(0), "wrong magic"},
        BadBytes{"Text", "hello, this is not a replay at all", "wrong magic"},
        BadBytes{"ShortMagic", "QVRE", "wrong magic"},
        BadBytes{"CutHeader", header().substr(0, 12), "truncated"},
        BadBytes{"NewerVersion", header(3) + end(0), "version 3"},
        BadBytes{"NoEnd", header() + std::string("\0\x10", 2), "end of the recording is missing"},
        BadBytes{"CutCount", header() + "\x80" + le(0, 2), "truncated"},
        BadBytes{"CountShortByOneByte", header() + "\x80" + le(0, 3), "truncated"},
        BadBytes{"CountTooHigh", header() + end(4000000000u), "says 4000000000 frames"},
        BadBytes{"CountTooLow", header() + std::string("\0\x10\0\x10", 4) + end(1), "holds 2"},
        BadBytes{"TrailingBytes", header() + end(0) + "x", "after the end"},
        BadBytes{"UnknownFlags", header() + "\x40\x10" + end(1), "unknown frame flags"},
        BadBytes{"CutVarint", header() + "\x00\x90", "truncated"},
        BadBytes{"HugeElapsed", header() + std::string("\0\xFF\xFF\xFF\xFF\x1F", 6) + end(1),
                 "too large"},
        BadBytes{"EndlessVarint", header() + std::string("\0", 1) + std::string(100, '\xFF'),
                 "too large"},
        BadBytes{"UnknownButton", header() + "\x01\x10\x80\x80\x01" + end(1), "unknown held"},
        BadBytes{"NoAxes", header() + std::string("\x08\x10\0", 3) + end(1), "axis count 0"},
        BadBytes{"TooManyAxes", header() + "\x08\x10\x41" + end(1), "axis count 65"},
        BadBytes{"AxisPastTheEnd", header() + "\x08\x10\x01\x40\x02" + end(1), "axis number 64"},
        BadBytes{"AxisTwice", header() + "\x08\x10\x02\x03\x02\x03\x04" + end(1), "axis number 3"},
        BadBytes{"HugeText", header() + "\x10\x10\xFF\xFF\xFF\xFF\x0F" + end(1),
                 "text length 4294967295"},
        BadBytes{"CutText", header() + "\x10\x10\x05" + "ab", "truncated in a frame's text"}));

// The first version has no chunks: a cut anywhere leaves no whole replay.
TEST(ReplayFirstVersion, EveryCutOfAFileIsRefused) {
    std::string const whole = read_bytes("tests/replays/first-landing.qvr");
    // The path is relative to the working directory. Started elsewhere, the test gets an empty
    // string and stops here instead of running a loop with no rounds.
    ASSERT_GT(whole.size(), ReplayFormat::kHeaderSize);
    ASSERT_EQ(ReplayFormat::get_le(whole, 8, 2), ReplayFormat::kFirstVersion);
    ReplayReader reader;
    // The whole file has to load first, or the refusals below would prove nothing about the cuts.
    // The same reader is then used throughout, so each load must drop what the one before it left.
    ASSERT_TRUE(reader.load(whole)) << reader.error();
    EXPECT_FALSE(reader.cut_off());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(reader.load(whole.substr(0, size))) << size;
        EXPECT_FALSE(reader.error().empty()) << size;
    }
}

// What a crash leaves: the file as it was on the disk after any frame, cut
// anywhere after that. It replays the frames that had reached the disk, and
// only those, marked as cut off.
TEST_F(ReplayFile, EveryCutOfAFileReplaysTheFramesThatHadReachedTheDisk) {
    std::vector<Frame> const frames = varied_frames();
    std::vector<std::size_t> on_disk;  // the file's size after each frame
    std::string whole;
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.open(path, 3)) << writer.error();
        // Entry 0 is the size after open and entry k the size after k frames, so the effect of
        // frames[i] shows in on_disk[i + 1]. Reading through a separate stream counts just what
        // the writer has handed to the system, not what it still buffers.
        on_disk.push_back(read_bytes(path).size());
        for (Frame const& frame : frames) {
            writer.add(frame.state, frame.elapsed);
            on_disk.push_back(read_bytes(path).size());
        }
        ASSERT_TRUE(writer.close()) << writer.error();
        whole = read_bytes(path);
    }
    // A frame of UINT_MAX ms and one that makes a second both end a chunk.
    ASSERT_LT(on_disk[3], on_disk[4]);
    // frames[3] closed a chunk, so the next one starts with 64 ms and reaches 64 + 1000 = 1064 ms
    // with frames[5].
    ASSERT_LT(on_disk[5], on_disk[6]);

    // The named file appears with the first frame; before it, nothing.
    EXPECT_EQ(on_disk[0], 0u);
    std::size_t const header_size = ReplayFormat::kHeaderSize + ReplayFormat::kChecksumSize;
    ReplayReader reader;
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        // Below the full header and its checksum there is no seed to rely on, so these cuts are
        // refused. From header_size on, a cut loads, if need be with no frames.
        if (size < header_size) {
            EXPECT_FALSE(reader.load(whole.substr(0, size))) << size;
            continue;
        }
        ASSERT_TRUE(reader.load(whole.substr(0, size))) << size << ": " << reader.error();
        // The frames up to one after which the file grew past its header.
        std::size_t reached = 0;
        for (std::size_t k = 1; k < on_disk.size(); ++k) {
            // Where the size did not grow, the frame was still in memory and a cut file cannot
            // hold it. Growth means that all k frames so far are on the disk: a cut at exactly
            // on_disk[4] bytes expects 4. The last condition leaves out the growth from nothing to
            // the bare header, which brings no frame.
            if (on_disk[k] <= size && on_disk[k] > on_disk[k - 1] && on_disk[k] > header_size)
                reached = k;
        }
        if (size == whole.size()) {
            EXPECT_FALSE(reader.cut_off());
            // The final chunk is written by close, after the last entry of on_disk, so the loop
            // above cannot count the frames in it.
            reached = frames.size();
        } else {
            EXPECT_TRUE(reader.cut_off()) << size;
        }
        ASSERT_EQ(reader.frames(), reached) << size;
        for (std::size_t i = 0; i < reached; ++i) {
            ASSERT_TRUE(reader.next());
            EXPECT_TRUE(same(reader.state(), frames[i].state)) << size << " " << i;
            EXPECT_EQ(reader.elapsed(), frames[i].elapsed) << size << " " << i;
        }
        EXPECT_FALSE(reader.next()) << size;
    }
}

// Within the file every byte is covered by a checksum or by the length's
// complement, so damage is never taken for a cut.
TEST_F(ReplayFile, EveryDamagedByteIsRefused) {
    std::string const whole = write_file(path, 5, varied_frames());
    ReplayReader reader;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // One bit is flipped at a time, the lowest or the highest of the byte. A CRC-32 detects
        // every single-bit error, so refusal is certain and not just likely. In a length, a flip
        // could make the chunk seem to run past the end of the file, as a cut does; the complement
        // beside it no longer matches and tells the two apart.
        for (char const flip : {'\x01', '\x80'}) {
            std::string bytes = whole;
            bytes[at] = static_cast<char>(bytes[at] ^ flip);
            EXPECT_FALSE(reader.load(bytes)) << at;
            EXPECT_FALSE(reader.error().empty()) << at;
        }
    }
}

// The chunks' checksum is zlib's CRC-32, so other tools can check a file.
TEST(ReplayChecksum, IsTheCommonCrc32) {
    // This is the well-known check value of CRC-32 for these nine digits, so the expectation does
    // not come from the code under test.
    EXPECT_EQ(ReplayFormat::checksum("123456789", 9), 0xCBF43926u);
}

// The checksum covers both length fields as well as the payload. A payload of 5 bytes starts with
// 05 00 00 00 FA FF FF FF and makes a chunk of 8 + 5 + 4 = 17 bytes.
std::string chunk(std::string const& payload) {
    std::string out = le(static_cast<std::uint32_t>(payload.size()), 4) +
                      le(~static_cast<std::uint32_t>(payload.size()), 4) + payload;
    return out + le(ReplayFormat::checksum(out.data(), out.size()), 4);
}

// Version 2 with seed 7: the 14 bytes of the plain header and a checksum over them, 18 in all.
std::string chunked_header() {
    std::string const head = std::string(ReplayFormat::kMagic, 8) + le(2, 2) + le(7, 4);
    return head + le(ReplayFormat::checksum(head.data(), head.size()), 4);
}

// Apart from the fault under test the bytes are kept valid, so that the intended check is the one
// that refuses them. BadFrameInAWholeChunk has a right checksum and must fail on its flags;
// HugeChunk has a matching complement and must fail on its size. SeedChanged does the reverse: it
// overwrites offset 10, the seed's first byte after 8 of magic and 2 of version, and keeps the old
// checksum.
INSTANTIATE_TEST_SUITE_P(
    Chunked, BadReplayBytes,
    ::testing::Values(
        BadBytes{"CutChecksum", chunked_header().substr(0, 16), "truncated in the header"},
        BadBytes{"SeedChanged", chunked_header().replace(10, 1, "\x08") + chunk(end(0)),
                 "damaged header"},
        BadBytes{"EmptyChunk", chunked_header() + chunk("") + chunk(end(0)), "chunk length 0"},
        BadBytes{"HugeChunk",
                 chunked_header() + le(ReplayFormat::kMaxChunk + 1, 4) +
                     le(~static_cast<std::uint32_t>(ReplayFormat::kMaxChunk + 1), 4),
                 "chunk length"},
        BadBytes{"BadFrameInAWholeChunk", chunked_header() + chunk("\x40\x10") + chunk(end(1)),
                 "unknown frame flags"},
        BadBytes{"FrameCutAtAChunkEnd", chunked_header() + chunk(std::string("\0\x90", 2)),
                 "truncated"},
        BadBytes{"ChunkAfterTheEnd",
                 chunked_header() + chunk(end(0)) + chunk(std::string("\0\x10", 2)),
                 "after the end"},
        BadBytes{"PieceAfterTheEnd", chunked_header() + chunk(end(0)) + "\x02\0", "after the end"},
        BadBytes{"CountTooLow",
                 chunked_header() + chunk(std::string("\0\x10\0\x10", 4)) + chunk(end(1)),
                 "holds 2"}));

// Every button a player can bind was always recordable, Screenshot too: a
// first-version file that pressed it replays.
TEST(ReplayButtons, EveryBindableButtonReadsFromAFirstVersionFile) {
    std::uint32_t all = 0;
    for (auto const& named : Settings::button_names()) {
        // The button's number is its bit, so it has to be below 32 to fit the mask.
        all |= 1u << static_cast<unsigned int>(named.second);
    }
    std::string varint;
    // Encodes the mask as a varint: 300 would become AC 02. The test for the end comes after the
    // byte is added, so that even a value of 0 would give one byte.
    for (std::uint32_t value = all;; value >>= 7) {
        varint += static_cast<char>((value & 0x7F) | (value >= 0x80 ? 0x80 : 0));
        if (value < 0x80) break;
    }
    ReplayReader reader;
    // Flags 03 announce the held and the pressed buttons, in that order, after 16 ms of elapsed
    // time; the same mask serves for both.
    ASSERT_TRUE(reader.load(header() + "\x03\x10" + varint + varint + end(1))) << reader.error();
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.state().pressed.count(Button::Screenshot), 1u);
    // A set drops duplicates, so this also fails if two names stand for the same button.
    EXPECT_EQ(reader.state().held.size(), Settings::button_names().size());
}

TEST_F(ReplayFile, FilesThatAreNoReplaysAreRefusedByName) {
    ReplayReader reader;
    EXPECT_FALSE(reader.open(folder.path("absent.qvr").string()));
    EXPECT_EQ(reader.error(), folder.path("absent.qvr").string() + ": No such file or directory");

    EXPECT_FALSE(reader.open(folder.path("").string()));
    EXPECT_NE(reader.error().find("is a folder"), std::string::npos) << reader.error();

    EXPECT_FALSE(reader.open("/dev/null"));
    EXPECT_NE(reader.error().find("not a regular file"), std::string::npos) << reader.error();

    // Larger than any recording: refused before anything is read.
    std::string const large = folder.path("large.qvr").string();
    write_file(large, 1, {{Input::State{}, 16}});
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(ReplayFormat::kMaxFileSize + 1)), 0);
    EXPECT_FALSE(reader.open(large));
    EXPECT_NE(reader.error().find("too large"), std::string::npos) << reader.error();
    // At the limit it is read, and refused for what it holds.
    std::ofstream(large, std::ios::trunc) << "not a replay";
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(ReplayFormat::kMaxFileSize)), 0);
    EXPECT_FALSE(reader.open(large));
    EXPECT_NE(reader.error().find("wrong magic"), std::string::npos) << reader.error();

    write_file(path, 1, varied_frames());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.error(), path + ": Permission denied");
}

// Mutations of a good file: bit flips, overwritten, inserted and removed
// bytes, cuts and repeated pieces. Every result either reads as a replay
// whose frames can all be handed out, or is refused with a reason. Returns
// how many were read.
int fuzz(std::string const& good) {
    Mutator mutator(20261215);
    int accepted = 0;
    for (int round = 0; round < 10000; ++round) {
        std::string const bytes = mutator.damaged(good, 4);
        ReplayReader reader;
        if (reader.load(bytes)) {
            ++accepted;
            std::uint32_t handed = 0;
            while (reader.next()) ++handed;
            EXPECT_EQ(handed, reader.frames()) << round;
        } else {
            EXPECT_FALSE(reader.error().empty()) << round;
            EXPECT_EQ(reader.error().find('\n'), std::string::npos) << round;
        }
        if (::testing::Test::HasFailure()) break;
    }
    return accepted;
}

// Cut files replay up to their last whole chunk; most other damage is refused.
TEST_F(ReplayFile, TenThousandMutatedFilesNeverCrashTheReader) {
    std::vector<Frame> frames = varied_frames();
    // Brings the list to 27 frames with several more chunks, so that many cuts fall behind at
    // least one whole chunk.
    for (int i = 0; i < 20; ++i) frames.push_back(frames[static_cast<std::size_t>(i % 7)]);
    int const accepted = fuzz(write_file(path, 11, frames));
    // The bounds are wide on purpose: they show that both outcomes of fuzz were exercised, without
    // fixing an exact count.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(accepted, 9000);
}

// Changed elapsed times and buttons still make whole replays; most damage does not.
TEST(ReplayFirstVersion, TenThousandMutatedFilesNeverCrashTheReader) {
    int const accepted = fuzz(read_bytes("tests/replays/first-landing.qvr"));
    // This also catches a recording that was not found. It would read as empty, and at most 4
    // mutations cannot make the 8 different letters of the magic, so nothing would be accepted.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(accepted, 9000);
}

std::vector<std::string> folder_entries(std::filesystem::path const& folder) {
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no particular order, so they are sorted before
    // being compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// `--record FILE` over a file that matters: nothing changes until the game
// records its first frame, then the file is replaced whole, keeping its mode,
// and through a link the file it names is.
TEST_F(ReplayFile, AnExistingFileIsKeptUntilTheFirstFrame) {
    folder.write_file("precious.qvr", "an older recording");
    std::string const precious = folder.path("precious.qvr").string();
    // A mode unlike the usual 0644 of a new file, so that a replacement made with default
    // permissions would show at the end.
    ASSERT_EQ(chmod(precious.c_str(), 0640), 0);
    // The target is relative, so it is looked up from the link's own folder and not from the
    // working directory.
    std::filesystem::create_symlink("precious.qvr", folder.path("link.qvr"));
    // Closing without a frame counts as success, both by the file's name and through the link. The
    // folder listing shows that no helper file stays behind either.
    for (std::string const& name : {precious, folder.path("link.qvr").string()}) {
        ReplayWriter writer;
        ASSERT_TRUE(writer.open(name, 1)) << writer.error();
        EXPECT_TRUE(writer.close()) << writer.error();
        EXPECT_EQ(read_bytes(precious), "an older recording");
        EXPECT_EQ(folder_entries(folder.path("")),
                  (std::vector<std::string>{"link.qvr", "precious.qvr"}));
    }

    ReplayWriter writer;
    ASSERT_TRUE(writer.open(folder.path("link.qvr").string(), 9)) << writer.error();
    EXPECT_EQ(read_bytes(precious), "an older recording");
    // The first add is the turning point: the old content is still there on the line before and
    // the new header right after, without waiting for close.
    writer.add(Input::State{}, 16);
    EXPECT_EQ(read_bytes(precious).substr(0, 8), "QVREPLAY");
    ASSERT_TRUE(writer.close()) << writer.error();
    // Replacing the link itself would leave a regular file under its name and the old recording
    // untouched, so the writer has to follow the link before it replaces anything.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path("link.qvr")));
    EXPECT_EQ(folder_entries(folder.path("")),
              (std::vector<std::string>{"link.qvr", "precious.qvr"}));
    struct stat info {};
    ASSERT_EQ(stat(precious.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ReplayReader reader;
    ASSERT_TRUE(reader.open(precious)) << reader.error();
    EXPECT_EQ(reader.seed(), 9u);
    EXPECT_EQ(reader.frames(), 1u);
}

// A full disk, made by a limit on file sizes: said once when a write fails,
// frames after it are dropped, and what reached the file replays.
TEST_F(ReplayFile, AWriteThatFailsIsReportedOnceAndKeepsWhatWasWritten) {
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error instead, which the writer can report.
    auto const previous = signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> reports;
    bool closed = true;
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.open(path, 4)) << writer.error();
        writer.on_failure([&reports](std::string const& error) { reports.push_back(error); });
        struct rlimit small = before;
        // Just the soft limit is lowered. The hard one stays, so the old value can be set again
        // without special rights.
        small.rlim_cur = 500;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Input::State pressing;
        for (int frame = 0; frame < 600; ++frame) {
            // Changing the held buttons each time gives every frame something to record. At two
            // bytes or more a frame, 600 of them pass 1200 bytes and so the limit of 500, and
            // their 9.6 seconds span several chunks, of which the early ones still fit.
            pressing.held = frame % 2 == 0 ? Input::ButtonSet{Button::A} : Input::ButtonSet{};
            writer.add(pressing, 16);
        }
        closed = writer.close();
        // The limit holds for the whole process, so it is lifted before the checks, whose own
        // output may go to a file too.
        setrlimit(RLIMIT_FSIZE, &before);
    }
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(closed);
    // Many frames and the close follow the failed write; a single report shows that none of them
    // tried and complained again.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], path + ": File too large");
    ReplayReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_TRUE(reader.cut_off());
    EXPECT_GT(reader.frames(), 0u);
    EXPECT_LT(reader.frames(), 600u);
}

// Files that cannot take a recording say why at once; a pipe without a
// reader is refused rather than waited for.
TEST_F(ReplayFile, FilesThatCannotTakeARecordingAreRefusedAtOnce) {
    std::string const fifo = folder.path("fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A socket in the file system cannot be opened at all.
    std::string const socket_name = folder.path("socket").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_name.size(), sizeof address.sun_path);
    socket_name.copy(address.sun_path, socket_name.size());
    int const listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
    struct Case {
        std::string name;
        char const* says;
    };
    for (Case const& c : {Case{fifo, "a pipe that nothing reads from"},
                          Case{socket_name, "No such device or address"},
                          Case{folder.path("").string(), "Is a directory"}}) {
        ReplayWriter writer;
        EXPECT_FALSE(writer.open(c.name, 1)) << c.name;
        EXPECT_NE(writer.error().find(c.says), std::string::npos) << writer.error();
    }
    close(listener);
}

// A device that takes no byte fails at the header as a full disk does
// later: the file opens, the recording ends there and says why.
TEST_F(ReplayFile, AFileThatTakesNoByteEndsTheRecordingAtItsHeader) {
    ReplayWriter writer;
    EXPECT_TRUE(writer.open("/dev/full", 1));
    EXPECT_EQ(writer.error(), "/dev/full: No space left on device");
    writer.add(Input::State{}, 16);
    EXPECT_EQ(writer.frames(), 0u);
    EXPECT_FALSE(writer.close());
}

// With the standard input closed, the recording must not become it.
TEST_F(ReplayFile, TheRecordingNeverTakesAStandardStream) {
    int const saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    // The system gives out the lowest free descriptor, so the next file opened would become number
    // 0 and be taken for the standard input.
    close(STDIN_FILENO);
    bool opened = false;
    bool stdin_taken = false;
    {
        ReplayWriter writer;
        opened = writer.open(path, 1);
        // F_GETFD gives -1 for a descriptor that is not open, so 0 or more means that something
        // took the place. It must be asked while the writer still lives.
        stdin_taken = fcntl(STDIN_FILENO, F_GETFD) >= 0;
    }
    // The results are kept in variables and checked after this, because an ASSERT that returned
    // earlier would leave the rest of the test program without its standard input.
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(stdin_taken);
}

}  // namespace
