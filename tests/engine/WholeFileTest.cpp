// A file written whole or not at all: what is left when the disk, a limit or
// the folder refuses it.
#include "engine/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_text(fs::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> names_in(fs::path const& folder) {
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(fs::path const& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(WholeFile, ANewFileTakesTheUmasksModeAndAReplacedOneTheModeAskedFor) {
    TempFolder folder;
    fs::path const file = folder.path() / "a.png";
    mode_t const mask = umask(022);
    EXPECT_EQ(WholeFile::write(file.string(), "first"), "");
    EXPECT_EQ(mode_of(file), 0644u);
    EXPECT_EQ(WholeFile::write(file.string(), std::string(100000, 'x'), 0600), "");
    umask(mask);
    EXPECT_EQ(read_text(file), std::string(100000, 'x'));
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"a.png"});
}

// Each refusal is one reason, and the named file is as it was, alone.
TEST(WholeFile, ARefusedWriteLeavesTheOldFileAndNothingBesideIt) {
    TempFolder folder;
    fs::path const file = folder.path() / "kept.ini";
    std::ofstream(file) << "the old file";

    // A file-size limit below the new file's size, as a full disk is.
    LimitedRun const limited = with_file_size_limit(1000, [&] {
        std::string const error = WholeFile::write(file.string(), std::string(5000, 'x'));
        std::fputs(error.c_str(), stdout);
        return 0;
    });
    EXPECT_EQ(limited.status, 0) << "a write past the limit must fail, not kill";
    EXPECT_EQ(limited.out, "File too large");
    EXPECT_EQ(read_text(file), "the old file");

    // Where a folder stands in the way of the name.
    fs::create_directories(folder.path() / "folder");
    std::ofstream(folder.path() / "folder" / "inside") << "x";
    EXPECT_EQ(WholeFile::write((folder.path() / "folder").string(), "new"), "Is a directory");
    EXPECT_EQ(WholeFile::write((folder.path() / "missing" / "x").string(), "new"),
              "No such file or directory");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"folder", "kept.ini"}));

    if (geteuid() == 0) return;  // the superuser writes into any folder
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(WholeFile::write(file.string(), "new"), "Permission denied");
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(read_text(file), "the old file");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"folder", "kept.ini"}));
}

// The file is first written beside its name, under a name of this process's
// own. Whatever already lies there, a leftover or a link planted to make the
// game write elsewhere, is neither written nor followed.
TEST(WholeFile, WhatLiesAtTheNameBesideIsNotWrittenThrough) {
    TempFolder folder;
    fs::path const file = folder.path() / "settings.ini";
    fs::path const elsewhere = folder.path() / "elsewhere";
    std::ofstream(elsewhere) << "not the game's";
    std::string const beside = file.string() + ".part" + std::to_string(getpid());
    fs::create_symlink(elsewhere, beside);
    std::ofstream(beside + "-1") << "left over";

    EXPECT_EQ(WholeFile::write(file.string(), "new"), "");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(read_text(elsewhere), "not the game's");
    EXPECT_TRUE(fs::is_symlink(beside));
    EXPECT_EQ(read_text(beside + "-1"), "left over");
}

}  // namespace
