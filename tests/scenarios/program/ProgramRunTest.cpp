// Runs the built game headless for a few hundred frames, twice, in an empty
// data home, and checks what it leaves in the storage folder; then copies of
// the game started on one storage folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/HtmlLog.h"
#include "graphics/hgeStringTable.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"
#include "support/ScratchFolder.h"

namespace {

// A game that hangs is ended after a minute (and fails).
int RunGame(const std::string& dataHome) {
    const std::string command = "env XDG_DATA_HOME='" + dataHome +
                                "' DROVALIN_HEADLESS=1 DROVALIN_FRAMES=300 timeout 60 ./drovalin >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(ProgramRun, WritesSettingsAndBothLogsOncePerRun) {
    ScratchFolder home;
    ASSERT_FALSE(home.Path().empty());
    const std::string storage = home.Path() + "Orvelworks/Drovalin/";

    ASSERT_EQ(RunGame(home.Path()), 0);
    const std::string ini = ReadWholeFile(storage + "app.ini");
    EXPECT_EQ(ini, ReadWholeFile("app.ini"));
    EXPECT_FALSE(ini.empty());

    const std::string textLog = ReadWholeFile(storage + "app.log");
    EXPECT_NE(textLog.find("----HINT: HGE is created."), std::string::npos) << textLog;
    EXPECT_NE(textLog.find("----HINT: EntityManager is destroyed (0)."), std::string::npos) << textLog;

    std::string html = ReadWholeFile(storage + "Log.html");
    EXPECT_EQ(CountOf(html, "HGE is created."), 1u);
    EXPECT_EQ(CountOf(html, "EntityManager is destroyed: 0"), 1u);
    EXPECT_EQ(CountOf(html, "Computername:"), 1u);
    const std::string& foot = HtmlLog::PageFoot();
    ASSERT_GE(html.size(), foot.size());
    EXPECT_EQ(html.substr(html.size() - foot.size()), foot);

    // The second run keeps the player's settings and adds a second run block.
    WriteWholeFile(storage + "app.ini", ini + "\n[TEST]\nKept=1\n");
    ASSERT_EQ(RunGame(home.Path()), 0);
    EXPECT_NE(ReadWholeFile(storage + "app.ini").find("Kept=1"), std::string::npos);
    html = ReadWholeFile(storage + "Log.html");
    EXPECT_EQ(CountOf(html, "Computername:"), 2u);
    EXPECT_EQ(CountOf(html, "EntityManager is destroyed: 0"), 2u);
    EXPECT_EQ(html.substr(html.size() - foot.size()), foot);
    EXPECT_EQ(CountOf(ReadWholeFile(storage + "app.log"), "HGE is created."), 1u);
}

}  // namespace

namespace {

TEST(ProgramRun, GraveAccentTakesOneScreenshotPerPress) {
    ScratchFolder home;
    ASSERT_FALSE(home.Path().empty());
    // Held for 55 frames, then pressed once more.
    WriteWholeFile(home.File("input.txt"), "5 down 192\n60 up 192\n80 press 192\n");
    const std::string command = "env XDG_DATA_HOME='" + home.Path() + "' DROVALIN_INPUT='" + home.File("input.txt") +
                                "' DROVALIN_HEADLESS=1 DROVALIN_FRAMES=100 ./drovalin >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string textLog = ReadWholeFile(home.Path() + "Orvelworks/Drovalin/app.log");
    EXPECT_EQ(CountOf(textLog, "Snapshot"), 2u) << textLog;
}

}  // namespace

extern char** environ;

namespace {

const char* const kNoFolder = "Unable to find suitable folder to save data";

// Starts the game headless in the data home (frames "" for no limit), its
// standard error into a file. With a gate (a pipe) the game starts when the
// pipe's write end is closed, together with the others held at that gate.
pid_t StartGame(const std::string& dataHome, const std::string& errors, const std::string& frames,
                const int* gate = nullptr) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + dataHome, "DROVALIN_HEADLESS=1", "SDL_AUDIODRIVER=dummy"};
    if (!frames.empty()) env.push_back("DROVALIN_FRAMES=" + frames);
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("DROVALIN_FRAMES=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = "./drovalin";
    char* argv[] = {program, nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        char go;
        if (gate && (::close(gate[1]) != 0 || ::read(gate[0], &go, 1) != 0)) ::_exit(126);
        const int out = ::open("/dev/null", O_WRONLY), err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

// A game that a failed check would leave running is killed at the end of the scope.
struct Running {
    pid_t pid;
    ~Running() {
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
};

int ExitCode(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Until the game in the folder has started up (at most ten seconds).
void WaitForStartUp(const std::string& storage) {
    for (int i = 0; i < 1000 && CountOf(ReadWholeFile(storage + "Log.html"), "Start-up steps") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The folder and every entry below it (links not followed) with its time of
// change and a hash of its bytes: a file made and deleted again changes the
// folder's time.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    auto note = [&files](const std::filesystem::path& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        const size_t bytes = std::hash<std::string>()(S_ISREG(st.st_mode) ? ReadWholeFile(path) : "");
        files[path] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                      std::to_string(bytes);
    };
    note(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) note(entry.path());
    return files;
}

TEST(ProgramRun, ASecondCopyOnTheSameFolderSaysWhyAndEndsWithoutWritingWhileTheFirstPlaysOnAndSaves) {
    ScratchFolder home;
    const std::string storage = home.Path() + "Orvelworks/Drovalin/";
    Running first{StartGame(home.Path(), home.File("first.txt"), "")};
    WaitForStartUp(storage);
    // Held still, so that whatever changes in the folder is the second copy's.
    ASSERT_EQ(::kill(first.pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(first.pid, &status, WUNTRACED), first.pid);
    auto before = Snapshot(storage);
    // Nothing saved yet: the players are written at the end.
    ASSERT_TRUE(before.count(storage + "Log.html") && !before.count(storage + "data/users.xml"));
    // Nothing that can be deleted in the folder holds it: every file but the
    // log goes.
    for (const auto& entry : std::filesystem::directory_iterator(storage))
        if (entry.is_regular_file() && entry.path().filename() != "Log.html") std::filesystem::remove(entry.path());
    before = Snapshot(storage);

    EXPECT_EQ(ExitCode(StartGame(home.Path(), home.File("second.txt"), "300")), 0);
    EXPECT_EQ(Snapshot(storage), before);
    std::string table;
    ASSERT_TRUE(FileSystem::ReadFile(ZOLTFramework::GameApp::kTextTable, table));
    hgeStringTable words;
    words.LoadFromMemory(table.data(), table.size(), "table");
    ASSERT_NE(words.GetString(ZOLTFramework::GameApp::kInUseText), nullptr);
    EXPECT_EQ(ReadWholeFile(home.File("second.txt")),
              "Drovalin: " + Cp1250ToUtf8(words.GetString(ZOLTFramework::GameApp::kInUseText)) + " (" + storage + ")\n");

    ::kill(first.pid, SIGCONT);
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(ExitCode(std::exchange(first.pid, -1)), 0);
    const std::string html = ReadWholeFile(storage + "Log.html");
    EXPECT_EQ(CountOf(html, "Computername:"), 1u);
    EXPECT_EQ(CountOf(html, "Signal 15: the players are saved"), 1u);
    EXPECT_TRUE(FileSystem::FileExists(storage + "data/users.xml"));
}

TEST(ProgramRun, PipesAndLinksPlantedAtTheFolderNamesAreNeitherFollowedNorWaitedOn) {
    // At each name the game uses in its folder (its saves' temporary names
    // too) a pipe, a link to a file outside or a link to a name outside, in turn.
    const char* const names[] = {"app.lock",    "app.ini",     "app.log",      "Log.html",          "data/users.xml",
                                 "app.ini.tmp", "app.log.tmp", "Log.html.tmp", "data/users.xml.tmp"};
    for (int run = 0; run < 3; ++run) {
        ScratchFolder home;
        const std::string storage = home.Path() + "Orvelworks/Drovalin/", outside = home.File("outside/");
        std::filesystem::create_directories(storage + "data");
        std::filesystem::create_directories(outside);
        for (int i = 0; i < 9; ++i) {
            const std::string name = storage + names[i], target = outside + std::to_string(i);
            if ((i + run) % 3 == 0) ::mkfifo(name.c_str(), 0644);
            if ((i + run) % 3 == 1) WriteWholeFile(target, "kept");
            if ((i + run) % 3 != 0) std::filesystem::create_symlink(target, name);
        }
        const auto before = Snapshot(outside);
        EXPECT_EQ(RunGame(home.Path()), 0) << run;
        EXPECT_EQ(Snapshot(outside), before);
        EXPECT_EQ(CountOf(ReadWholeFile(storage + "Log.html"), "HGE is destroyed."), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(storage + "data/users.xml"));
    }
}

TEST(ProgramRun, AGameStartedAsTheLastEndsFindsItsLogsWhole) {
    ScratchFolder home;
    const std::string storage = home.Path() + "Orvelworks/Drovalin/";
    Running first{StartGame(home.Path(), home.File("first.txt"), "")};
    WaitForStartUp(storage);
    ASSERT_EQ(::kill(first.pid, SIGTERM), 0);
    // Copies one after another until one finds the folder free.
    for (int tries = 0; tries < 2000; ++tries) {
        EXPECT_EQ(ExitCode(StartGame(home.Path(), home.File("second.txt"), "30")), 0);
        if (ReadWholeFile(home.File("second.txt")).empty()) break;
    }
    EXPECT_EQ(ExitCode(std::exchange(first.pid, -1)), 0);
    const std::string html = ReadWholeFile(storage + "Log.html"), textLog = ReadWholeFile(storage + "app.log");
    // Each run's rows in its own block of the page; the text log the new run's alone.
    const size_t second = html.rfind("Computername:");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(CountOf(html.substr(0, second), "HGE is destroyed."), 1u);
    EXPECT_EQ(CountOf(html.substr(second), "HGE is destroyed."), 1u);
    EXPECT_EQ(CountOf(textLog, "HGE is destroyed."), 1u);
}

TEST(ProgramRun, TwentyPairsStartedTogetherEachRunOrSayWhyAndNeverLeaveTheirFolder) {
    ScratchFolder root;
    std::vector<pid_t> games;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    for (int pair = 0; pair < 20; ++pair)
        for (const char* copy : {"a", "b"})
            games.push_back(
                StartGame(root.File(std::to_string(pair)), root.File(std::to_string(pair) + copy), "30", gate));
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t game : games) EXPECT_EQ(ExitCode(game), 0);
    for (int pair = 0; pair < 20; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const std::string errors = ReadWholeFile(root.File(std::to_string(pair) + "a")) +
                                   ReadWholeFile(root.File(std::to_string(pair) + "b"));
        EXPECT_EQ(CountOf(errors, kNoFolder), 0u) << errors;
        const std::string storage = root.File(std::to_string(pair)) + "/Orvelworks/Drovalin/";
        const size_t runs = CountOf(ReadWholeFile(storage + "Log.html"), "Computername:");
        EXPECT_GE(runs, 1u);
        EXPECT_EQ(runs + CountOf(errors, storage), 2u) << errors;
    }
}

}  // namespace
