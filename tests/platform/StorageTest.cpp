// The platform's part of the storage folder: the per-user data folder under
// HOME when XDG_DATA_HOME does not name one, a write test that never leaves
// its file behind, and the lock that one running game holds on it.
#include <gtest/gtest.h>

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
    // its own never remains; a missing folder fails.
    const std::string other = "left over from a crash, longer than five bytes";
    ASSERT_TRUE(dir.Write("writetest.dat", other) && dir.Write("writetest.1.dat", other));
    EXPECT_TRUE(TestWritable(dir.Path()));
    EXPECT_EQ(ReadWholeFile(dir / "writetest.dat") + ReadWholeFile(dir / "writetest.1.dat"), other + other);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    EXPECT_FALSE(TestWritable(dir / "missing/"));
    EXPECT_FALSE(FileSystem::DirectoryExists(dir / "missing"));
}

TEST(StorageFolder, OneHolderOfTheLockAtATimeAndNoneWithoutAFolder) {
    TempDir dir;
    StorageLock first, second;
    EXPECT_EQ(first.Take(dir.Path()), StorageLock::Result::Taken);
    EXPECT_EQ(second.Take(dir.Path()), StorageLock::Result::InUse);
    first.Release();
    EXPECT_EQ(second.Take(dir.Path()), StorageLock::Result::Taken);
    EXPECT_EQ(ReadWholeFile(dir / StorageLock::kFileName), "");
    EXPECT_EQ(first.Take(dir / "missing/"), StorageLock::Result::Unavailable);
}
