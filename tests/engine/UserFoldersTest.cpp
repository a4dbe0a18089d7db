/*
 * Checks which folders are chosen for settings and screenshots, given a home folder and an
 * XDG_CONFIG_HOME value passed in as strings. The fixture makes a temporary home with a .config
 * folder, and user_dirs replaces the user-dirs.dirs file there to steer the pictures folder.
 */
#include "engine/UserFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class UserFoldersTest : public testing::Test {
protected:
    UserFoldersTest() { fs::create_directories(home / ".config"); }
    void user_dirs(std::string const& text) const {
        std::ofstream(home / ".config/user-dirs.dirs") << text;
    }
    TempFolder folder;
    // Refers to the path of folder, so folder has to be declared before it.
    fs::path const& home = folder.path();
};

TEST_F(UserFoldersTest, ConfigFollowsXdgConfigHomeWhenAbsolute) {
    EXPECT_EQ(UserFolders(home.c_str(), nullptr).config(), home / ".config/quelvane");
    EXPECT_EQ(UserFolders(home.c_str(), "").config(), home / ".config/quelvane");
    EXPECT_EQ(UserFolders(home.c_str(), "relative/dir").config(), home / ".config/quelvane");
    EXPECT_EQ(UserFolders(home.c_str(), "/xdg").config(), fs::path("/xdg/quelvane"));
}

TEST_F(UserFoldersTest, ScreenshotsGoToThePicturesFolderOfUserDirsElsePictures) {
    // One object serves all the cases below, so they also show that screenshots() goes by the file
    // as it stands at each call.
    UserFolders const folders(home.c_str(), nullptr);
    EXPECT_EQ(folders.screenshots(), home / "Pictures/Quelvane");
    user_dirs(
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(folders.screenshots(), home / "Bilder/Quelvane");
    user_dirs("XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(folders.screenshots(), fs::path("/srv/photos/Quelvane"));
    user_dirs("XDG_PICTURES_DIR=\"$HOME\"\n");
    EXPECT_EQ(folders.screenshots(), home / "Quelvane");
    // A commented or malformed entry is no entry.
    user_dirs("#XDG_PICTURES_DIR=\"/srv/photos\"\nXDG_PICTURES_DIR=\"relative\"\n");
    EXPECT_EQ(folders.screenshots(), home / "Pictures/Quelvane");
}

}  // namespace
