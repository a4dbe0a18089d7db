/*
 * Checks the search that picks the game's data folder: which places are tried, in what order,
 * which one wins and what is said when none exists. The fixture builds a scratch tree and passes
 * its paths to DataPath::locate as the override, the working directory and the executable's
 * folder. Tests then create candidate folders and compare searched(), folder(), found() and
 * missing_message() with the expected paths. Each locate call looks at the disk afresh, so a
 * folder has to be made before the call that should find it.
 */
#include "engine/DataPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch tree: a working directory, a prefix with bin/ and an override folder.
class DataPathTest : public testing::Test {
protected:
    // Only the parents are made here, with no content folder in them, so a test starts with
    // nothing to find and adds the candidates it needs.
    DataPathTest() {
        fs::create_directories(root / "work");
        fs::create_directories(root / "prefix/bin");
    }

    std::string dir(std::string const& relative) const { return (root / relative).string(); }
    void make(std::string const& relative) const { fs::create_directories(root / relative); }
    // The executable's folder is passed with a trailing slash, which dir() does not add.
    DataPath locate(char const* variable) const {
        return DataPath::locate(variable, root / "work", dir("prefix/bin") + "/");
    }

    TempFolder folder;
    // Bound to the path held by folder, so it must stay declared after it; the constructor body
    // already uses it.
    fs::path const& root = folder.path();
};

// The installed folder sits where the build says, relative to the executable's folder.
std::string installed(std::string const& bin) {
    // With no variable and an empty working directory the list starts with the relative "content/"
    // at index 0, which puts the installed folder at index 1.
    return DataPath::locate(nullptr, "", bin).searched().at(1);
}

TEST_F(DataPathTest, TheFirstFolderThatExistsWins) {
    std::string const installed_folder = installed(dir("prefix/bin") + "/");
    std::vector<std::string> const all = {dir("override/"), dir("work/content/"), installed_folder,
                                          dir("prefix/bin/content/")};
    // searched() lists all four candidates although none of them exists yet.
    EXPECT_EQ(locate(dir("override").c_str()).searched(), all);

    // Filled from last to first: each new folder takes over.
    make("prefix/bin/content");
    EXPECT_EQ(locate(dir("override").c_str()).folder(), all[3]);
    fs::create_directories(installed_folder);
    EXPECT_EQ(locate(dir("override").c_str()).folder(), all[2]);
    make("work/content");
    EXPECT_EQ(locate(dir("override").c_str()).folder(), all[1]);
    make("override");
    DataPath const path = locate(dir("override").c_str());
    EXPECT_TRUE(path.found());
    EXPECT_EQ(path.folder(), all[0]);
}

TEST_F(DataPathTest, AnUnsetOrEmptyVariableIsSkippedAndAFileIsNoFolder) {
    make("work/content");
    EXPECT_EQ(locate(nullptr).searched().front(), dir("work/content/"));
    EXPECT_EQ(locate("").folder(), dir("work/content/"));

    // The temporary stream closes at the end of this statement, so the file is on disk before
    // locate runs.
    std::ofstream(root / "plain-file") << "not a folder";
    EXPECT_EQ(locate(dir("plain-file").c_str()).folder(), dir("work/content/"));
}

TEST_F(DataPathTest, WithNothingFoundTheGameKeepsItsOldFolderAndNamesEveryPlace) {
    DataPath const path = locate(dir("override").c_str());
    EXPECT_FALSE(path.found());
    // The fallback is the bare relative folder, which is not among the full paths searched here.
    EXPECT_EQ(path.folder(), "content/");
    std::string const message = path.missing_message();
    EXPECT_EQ(message.find('\n'), std::string::npos);
    for (auto const& place : path.searched()) {
        EXPECT_NE(message.find(place), std::string::npos) << place << " in " << message;
    }
}

TEST_F(DataPathTest, TheMissingMessageListsThePlacesInOrderWithAndBeforeTheLast) {
    std::string const installed_folder = installed(dir("prefix/bin") + "/");
    // The cases shrink from four places to one, covering commas, a lone "and" and no separator.
    struct Case {
        DataPath path;
        std::string message;
    } const cases[] = {
        {locate(dir("override").c_str()),
         "No game data found; looked in " + dir("override/") + ", " + dir("work/content/") + ", " +
             installed_folder + " and " + dir("prefix/bin/content/")},
        {locate(nullptr), "No game data found; looked in " + dir("work/content/") + ", " +
                              installed_folder + " and " + dir("prefix/bin/content/")},
        {DataPath::locate(dir("override").c_str(), "", ""),
         "No game data found; looked in " + dir("override/") + " and content/"},
        {DataPath::locate(nullptr, "", ""), "No game data found; looked in content/"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.path.missing_message(), c.message);
}

TEST(DataPath, AnEmptyWorkingDirectoryAndNoExecutableFolderGiveTheRelativeFolderAlone) {
    DataPath const path = DataPath::locate(nullptr, "", "");
    EXPECT_EQ(path.searched(), std::vector<std::string>{"content/"});
}

}  // namespace
