// The platform's part of the storage folder: the per-user data folder under
// HOME when XDG_DATA_HOME does not name one, a write test that never leaves
// its file behind, and the lock that one running game holds on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "platform/FileSystem.h"
#include "platform/StorageFolder.h"
#include "platform/StorageLock.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

TEST(StorageFolder, DefaultsToLocalShareUnderHomeAndTestsWithoutTrace) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", dir.Path().c_str());
    EXPECT_EQ(DataHomeFolder(), dir.Path() + ".local/share/");
    ScopedEnv relative("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(DataHomeFolder(), dir.Path() + ".local/share/") << "a relative XDG_DATA_HOME is ignored";
    ScopedEnv absolute("XDG_DATA_HOME", (dir / "share").c_str());
    EXPECT_EQ(DataHomeFolder(), dir / "share/");

    // The test files of other copies (and of older versions) stay as they are,
    // its own never remains, and a link planted at the name an older version
    // would use is not followed; a missing folder fails.
    const std::string other = "left over from a crash, longer than five bytes";
    ASSERT_TRUE(dir.Write("writetest.dat", other) && dir.Write("writetest.1.dat", other) &&
                dir.Write("outside/kept.txt", other));
    std::filesystem::create_symlink(dir / "outside/kept.txt", dir / ("writetest." + std::to_string(::getpid()) + ".dat"));
    EXPECT_TRUE(TestWritable(dir.Path()));
    EXPECT_EQ(ReadWholeFile(dir / "writetest.dat") + ReadWholeFile(dir / "writetest.1.dat"), other + other);
    EXPECT_EQ(ReadWholeFile(dir / "outside/kept.txt"), other);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
    EXPECT_FALSE(TestWritable(dir / "missing/"));
    EXPECT_FALSE(FileSystem::DirectoryExists(dir / "missing"));
}

TEST(StorageFolder, OneHolderOfTheLockAtATimeWhateverIsPlantedAndNoneWithoutAFolder) {
    TempDir dir;
    StorageLock first, second;
    EXPECT_EQ(first.Take(dir.Path()), StorageLock::Result::Taken);
    EXPECT_EQ(second.Take(dir.Path()), StorageLock::Result::InUse);
    EXPECT_EQ(second.Status(), StorageLock::Result::InUse);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "taking the lock writes nothing";
    // A pipe at the lock file's name of older versions is neither the lock
    // nor waited on.
    ASSERT_EQ(::mkfifo((dir / "app.lock").c_str(), 0644), 0);
    EXPECT_EQ(second.Take(dir.Path()), StorageLock::Result::InUse);
    first.Release();
    EXPECT_EQ(second.Take(dir.Path()), StorageLock::Result::Taken);
    EXPECT_EQ(first.Take(dir / "missing/"), StorageLock::Result::Unavailable);
    EXPECT_EQ(first.Status(), StorageLock::Result::Unavailable);
}
