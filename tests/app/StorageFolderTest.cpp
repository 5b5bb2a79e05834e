// The application names its storage folder: Orvelworks/Drovalin below the
// per-user data folder, or relative names when it cannot be made or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

using ZOLTFramework::GameApp;

namespace {
// The chooser writes this text to stderr when it finds no usable folder; the tests search the
// captured stderr for it instead of matching the whole output.
const char* const kMessage = "Storage path error: Unable to find suitable folder to save data";
}

// The base "deep/share" does not exist yet, so the chooser must make every missing level. It
// returns the base with the relative name appended, trailing slash kept, and leaves the folder
// empty: its write check leaves no file behind.
TEST(StorageFolder, CreatedUnderXdgDataHomeLevelByLevelAndTestedWithoutTrace) {
    TempDir dir;
    const std::string base = dir / "deep/share";
    ScopedEnv xdg("XDG_DATA_HOME", base.c_str());
    testing::internal::CaptureStderr();
    // Two locks stand for two games sharing one folder. The first holds it while the second asks,
    // which is why the second reports InUse until Release.
    StorageLock lock, other;
    const std::string folder = GameApp::ChooseStorageFolder("Maker/Game/", lock);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(kMessage), std::string::npos);
    EXPECT_EQ(folder, base + "/Maker/Game/");
    EXPECT_EQ(lock.Status(), StorageLock::Result::Taken);
    EXPECT_TRUE(FileSystem::DirectoryExists(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // A second game finds the same folder: held, then free.
    EXPECT_EQ(GameApp::ChooseStorageFolder("Maker/Game/", other), folder);
    EXPECT_EQ(other.Status(), StorageLock::Result::InUse);
    lock.Release();
    EXPECT_EQ(GameApp::ChooseStorageFolder("Maker/Game/", other), folder);
    EXPECT_EQ(other.Status(), StorageLock::Result::Taken);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The backslash counts as a separator: "a\\b/c" makes a/b/c on disk. The returned string keeps
    // the spelling given and gains a trailing slash.
    EXPECT_EQ(GameApp::CreateFolderPath(dir / "a\\b/c"), dir / "a\\b/c/");
    EXPECT_TRUE(FileSystem::DirectoryExists(dir / "a/b/c"));
}

TEST(StorageFolder, AnUnwritableOrUnmakeableFolderGivesTheMessageAndTheWorkingFolder) {
    TempDir dir;
    // A regular file named like the maker's folder stops Maker/Game from being made. The chooser
    // then answers with an empty string.
    ASSERT_TRUE(dir.Write("share/Maker", "a file where the maker's folder should be"));
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    testing::internal::CaptureStderr();
    StorageLock lock;
    EXPECT_EQ(GameApp::ChooseStorageFolder("Maker/Game/", lock), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(kMessage), std::string::npos);
    // A folder that does not exist is reported unwritable; the check does not make it.
    EXPECT_FALSE(GameApp::TestWritable(dir / "missing/"));

    // A data folder that cannot be made: the same message, and the working folder.
    ASSERT_TRUE(dir.Write("blocker", "a file where the data folder should be"));
    // This override of the same variable wins while both are in scope. Its base lies below a file,
    // so even the data folder itself cannot be made.
    ScopedEnv blocked("XDG_DATA_HOME", (dir / "blocker/share").c_str());
    // The earlier GetCapturedStderr ended that capture, so a new one starts here.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameApp::ChooseStorageFolder("Maker/Game/", lock), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(kMessage), std::string::npos);
}

TEST(StorageFolder, TheApplicationUsesTheMakersAndTheGamesFolder) {
    TempDir dir;
    ScopedEnv home("XDG_DATA_HOME", (dir / "home/share").c_str());
    ScopedEnv headless("DROVALIN_HEADLESS", "1");
    {
        // Constructing the application chooses its folder at once; the brace destroys it before
        // the blocked run.
        GameApp app;
        EXPECT_TRUE(std::filesystem::is_directory(dir / "home/share/Orvelworks/Drovalin/"));
    }
    // The application still constructs when its folder is blocked; only the message on stderr
    // shows the failure.
    ASSERT_TRUE(dir.Write("blocked/Orvelworks", "a file where the maker's folder should be"));
    ScopedEnv blocked("XDG_DATA_HOME", (dir / "blocked").c_str());
    testing::internal::CaptureStderr();
    {
        GameApp app;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to find suitable folder to save data"),
              std::string::npos);
}
