#include "engine/RegularFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Small enough that the cases on either side of the limit cost nothing to make.
constexpr std::uintmax_t kLimit = 1024;

// The maker is a function because each kind of thing needs its own system call, and it runs only
// once the test has its scratch folder.
struct Case {
    std::string name;
    // Makes the thing at `path` in a scratch folder.
    std::function<void(fs::path const& path)> make;
    // The reason it is refused, empty when it reads as "contents".
    std::string error;
};

void PrintTo(Case const& c, std::ostream* os) { *os << c.name; }

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before anything reads it.
void write(fs::path const& path, std::string const& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class RegularFileCase : public testing::TestWithParam<Case> {};

// Every case finishes at once: no open or read may block or run on.
TEST_P(RegularFileCase, ReadsOnlyARegularFileWithinTheLimit) {
    Case const& c = GetParam();
    TempFolder folder;
    fs::path const path = folder.path() / "file";
    c.make(path);
    RegularFile const file = RegularFile::read(path.string(), kLimit);
    EXPECT_EQ(file.error(), c.error);
    EXPECT_EQ(file.ok(), c.error.empty());
    // Missing is kept apart from the other refusals: it holds for an absent path and for a link
    // whose target is absent, and for no other case here.
    EXPECT_EQ(file.missing(), c.error == "No such file or directory");
    if (file.ok()) {
        EXPECT_EQ(file.bytes(), "contents");
    } else {
        // A refused file must not hand out a part of its content.
        EXPECT_EQ(file.bytes(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    RegularFile, RegularFileCase,
    testing::Values(Case{"regular", [](fs::path const& p) { write(p, "contents"); }, ""},
                    Case{"link_to_a_regular_file",
                         [](fs::path const& p) {
                             // The target sits beside the link in the scratch folder, so both go
                             // when the folder does.
                             write(p.string() + ".real", "contents");
                             fs::create_symlink(p.string() + ".real", p);
                         },
                         ""},
                    Case{"missing", [](fs::path const&) {}, "No such file or directory"},
                    Case{"dangling_link",
                         [](fs::path const& p) { fs::create_symlink("nowhere", p); },
                         "No such file or directory"},
                    Case{"folder", [](fs::path const& p) { fs::create_directory(p); },
                         "not a regular file (a folder)"},
                    Case{"fifo_without_a_writer",
                         [](fs::path const& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                         "not a regular file (a FIFO)"},
                    Case{"link_to_dev_zero",
                         [](fs::path const& p) { fs::create_symlink("/dev/zero", p); },
                         "not a regular file (a device)"},
                    Case{"one_byte_over_the_limit",
                         [](fs::path const& p) {
                             write(p, "");
                             // 1024 + 1 is 1025 bytes, the smallest size that must be refused.
                             fs::resize_file(p, kLimit + 1);
                         },
                         "too large (1025 bytes; the limit is 1024)"},
                    Case{"sparse_and_huge",
                         [](fs::path const& p) {
                             write(p, "");
                             // Extends the file to 2 to the power 40, or 1099511627776 bytes, as a
                             // hole that takes up almost no disk space. A failed ASSERT_EQ leaves
                             // only this lambda, so the test body would still go on to read.
                             ASSERT_EQ(truncate(p.c_str(), off_t{1} << 40), 0);
                         },
                         "too large (1099511627776 bytes; the limit is 1024)"}),
    [](testing::TestParamInfo<Case> const& info) { return info.param.name; });

// Settings may be empty; an image or a sound may not.
TEST(RegularFile, AnEmptyFileIsReadUnlessRefused) {
    TempFolder folder;
    fs::path const path = folder.path() / "file";
    write(path, "");
    RegularFile const read = RegularFile::read(path.string(), kLimit);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.bytes(), "");
    // The same file is refused only because the caller asks for it; by default an empty file is a
    // success with no bytes.
    RegularFile const refused =
        RegularFile::read(path.string(), kLimit, RegularFile::IfEmpty::Refuse);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "empty file");
}

TEST(RegularFile, AFileAtTheLimitIsReadWhole) {
    TempFolder folder;
    fs::path const path = folder.path() / "file";
    // Exactly 1024 bytes: the limit itself is still allowed.
    write(path, std::string(kLimit, 'x'));
    RegularFile const file = RegularFile::read(path.string(), kLimit);
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file.bytes().size(), kLimit);
    // The SDL stream hands out exactly those bytes.
    SDL_RWops* stream = file.stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWsize(stream), static_cast<Sint64>(kLimit));
    // The stream is closed here by the test, as the one who asked for it.
    SDL_RWclose(stream);
}

// Files in /proc say they are empty but are not: the limit holds on what is
// read, not on what the file claims.
TEST(RegularFile, TheLimitHoldsOnWhatIsReadNotOnTheClaimedSize) {
    struct stat info {};
    ASSERT_EQ(stat("/proc/self/status", &info), 0);
    // The test rests on this: the file claims zero bytes although reading it yields text.
    ASSERT_EQ(info.st_size, 0);
    RegularFile const small = RegularFile::read("/proc/self/status", 16);
    // The true size is not known in advance, so the message can only say that more than 16 bytes
    // came.
    EXPECT_EQ(small.error(), "too large (over 16 bytes; the limit is 16)");
    // 64 times 1024 is 65536 bytes, ample room for the status text.
    RegularFile const whole = RegularFile::read("/proc/self/status", kLimit * 64);
    ASSERT_TRUE(whole.ok()) << whole.error();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(whole.bytes().rfind("Name:", 0), 0u) << whole.bytes();
}

TEST(RegularFile, AnUnreadableFileGivesTheSystemsReason) {
    // Permission bits do not stop the superuser, so the read would succeed and the test would mean
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    TempFolder folder;
    fs::path const path = folder.path() / "file";
    write(path, "contents");
    fs::permissions(path, fs::perms::none);
    RegularFile const file = RegularFile::read(path.string(), kLimit);
    EXPECT_EQ(file.error(), "Permission denied");
    // The file is there but cannot be opened, which must not be mistaken for an absent one.
    EXPECT_FALSE(file.missing());
}

// A read that fails on the way gives the system's reason, not the bytes read
// so far: /proc/self/mem reads the process's memory from address 0, which is
// never mapped.
TEST(RegularFile, AReadThatFailsGivesTheSystemsReason) {
    RegularFile const file = RegularFile::read("/proc/self/mem", kLimit);
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.error(), "Input/output error");
}

}  // namespace
