/*
 * Runs the game's start-up in two phases and its shutdown. Init starts the engine, loads the text
 * table and the players from the storage folder, registers the screen builders and spawns the
 * first logo. OnFrameShown loads the fonts, music, volumes and sounds once the first frame is on
 * screen. Each phase step goes through TimeStep, which appends its name and seconds to
 * startUpTimes for one log line. The storage folder is chosen and locked in the constructor, so
 * Init can refuse to start while another copy holds it. Quitting goes through SaveAndQuit, reached
 * from a yes/no answer to the quit question (OnExit, then OnAnswer) or from a quit signal seen in
 * OnFrame.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdio>

#include "app/GameFonts.h"
#include "engine/AudioManager.h"
#include "entities/core/EntityManager.h"
#include "engine/HtmlLog.h"
#include "engine/StringManager.h"
#include "entities/screens/Dialog.h"
#include "entities/screens/ScreenFactory.h"
#include "entities/screens/ScreenLayers.h"
#include "entities/screens/StartScreens.h"
#include "graphics/FontRegistry.h"
#include "graphics/hgeFont.h"
#include "graphics/hgeStringTable.h"
#include "platform/FileSystem.h"
#include "platform/QuitSignals.h"
#include "platform/StorageFolder.h"
#include "platform/TextEncoding.h"
#include "profiles/PlayerManager.h"
#include "screens/CMenuScreen.h"
#include "screens/GlobalMapScreen.h"
#include "screens/IntroScreen.h"
#include "screens/LevelScreen.h"

namespace ZOLTFramework {

namespace {

// Each entry is a name and a file path; LoadMusic hands both to the audio manager in this order.
const char* const kMusic[][2] = {
    {"music1", "data\\Music\\music_1.ogg"},
    {"music2", "data\\Music\\music_2.ogg"},
    {"music3", "data\\Music\\music_3.ogg"},
};

// Event and object sounds, in loading order; "OnFinal" is streamed music.
const char* const kSounds[][2] = {
    {"OnButtonPress", "data\\Sound\\OnButtonPress.ogg"},
    {"MouseOver", "data\\Sound\\MouseOver.ogg"},
    {"FlagStuck", "data\\Sound\\FlagStuck.ogg"},
    {"OnEmptyPlaceClicked", "data\\Sound\\OnEmptyPlaceClicked.ogg"},
    {"OnScoreCount", "data\\Sound\\OnScoreCount.ogg"},
    {"OnWinMiniGame", "data\\Sound\\OnWinMiniGame.ogg"},
    {"OnMiniGameSkip", "data\\Sound\\OnMiniGameSkip.ogg"},
    {"OnMiniGameSolveLater", "data\\Sound\\OnMiniGameSolveLater.ogg"},
    {"OnRewarding", "data\\Sound\\OnRewarding.ogg"},
    {"OnInventoryOpen", "data\\Sound\\OnInventoryOpen.ogg"},
    {"OnToolUsed", "data\\Sound\\OnToolUsed.ogg"},
    {"OnObjectClick", "data\\Sound\\OnObjectClick.ogg"},
    {"OnTitleLetterAppear", "data\\Sound\\OnTitleLetterAppear.ogg"},
    {"OnWindow", "data\\Sound\\OnWindow.ogg"},
    {"Phonering", "data\\Sound\\Phonering.ogg"},
    {"OnComicsStart", "data\\Sound\\OnComicsStart.ogg"},
    {"OnCharAppear", "data\\Sound\\OnCharAppear.ogg"},
    {"OnCharCame", "data\\Sound\\OnCharCame.ogg"},
    {"OnFlyingIn", "data\\Sound\\OnFlyingIn.ogg"},
    {"OnMagnifyingGlassAppear", "data\\Sound\\OnMagnifyingGlassAppear.ogg"},
    {"OnInventoryObjectAdded", "data\\Sound\\OnInventoryObjectAdded.ogg"},
    {"OnTimePenalty", "data\\Sound\\OnTimePenalty.ogg"},
    {"OnTimeOut", "data\\Sound\\OnTimeOut.ogg"},
    {"OnCriticalTime", "data\\Sound\\OnCriticalTime.ogg"},
    {"OnSalute", "data\\Sound\\OnSalute.ogg"},
    {"OnKiss", "data\\Sound\\OnKiss.ogg"},
    {"BrickOpn", "data\\Sound\\BrickOpn.ogg"},
    {"BrickDes", "data\\Sound\\BrickDes.ogg"},
    {"OnFinal", "data\\Sound\\OnFinal.ogg"},
    {"Kuku", "data\\Sound\\kuku_1.ogg"},
    {"Telek", "data\\Sound\\telek.ogg"},
    {"Globus", "data\\Sound\\globus.ogg"},
    {"Igrushka", "data\\Sound\\igrushka.ogg"},
    {"Posuda", "data\\Sound\\posuda.ogg"},
    {"Ventilyator", "data\\Sound\\ventilyator.ogg"},
    {"Zmeya", "data\\Sound\\zmeya.ogg"},
};

// The one kSounds entry that LoadSounds sends to LoadMusic instead of LoadSound; it must match
// that entry's name exactly, or the file is loaded as a plain sound.
const char* const kStreamedSound = "OnFinal";

}  // namespace

// The storage folder is chosen and its lock taken here, before Init, because Init reads the lock's
// status to stop a second copy before the engine writes anything.
GameApp::GameApp() {
    m_screenWidth = 800.0f;
    m_screenHeight = 600.0f;
    m_title = "Drovalin";
    m_version = "1.0.0";
    m_resourceScript = "data\\Resource\\main.res";
    m_iconId = 106;
    // The sub-folder ends with '/', so file names can be appended to the result directly.
    m_storageFolder = ChooseStorageFolder(std::string(kMaker) + "/" + kGame + "/", m_storageLock);
}

// The per-user data folder must be non-empty and makeable before the game's sub-folder is made
// below it.
std::string GameApp::ChooseStorageFolder(const std::string& subFolder, StorageLock& lock) {
    const std::string base = DataHomeFolder();
    if (!base.empty() && FileSystem::MakeDirectories(base)) {
        const std::string candidate = CreateFolderPath(base + subFolder);
        // A folder held by a running game is not touched, not even tested:
        // this copy is refused as it starts.
        if (lock.Take(candidate) == StorageLock::Result::InUse || TestWritable(candidate)) return candidate;
    }
    // Reached when there is no data folder, it cannot be made, or the candidate was tested and is
    // not writable.
    ReportNoStorageFolder();
    // The lock is taken on "", the same place the empty result names, so its status is set on
    // every path out of this method.
    lock.Take("");
    return "";
}

// Adds a separator unless the path is empty or already ends with '/' or '\\': "a/b" becomes
// "a/b/", and "" stays "". The result of MakeDirectories is ignored; the path is returned either
// way.
std::string GameApp::CreateFolderPath(const std::string& path) {
    std::string folder = path;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    FileSystem::MakeDirectories(folder);
    return folder;
}

// The :: prefix reaches the global TestWritable, which this member's own name would otherwise
// hide.
bool GameApp::TestWritable(const std::string& folder) { return ::TestWritable(folder); }

GameApp::~GameApp() {
    // Only players that were loaded are saved: after a failed start-up the list
    // is empty and saving it would wipe every profile.
    if (PlayerManager::HasInstance() && PlayerManager::Instance()->IsLoaded()) PlayerManager::Instance()->Save();
    // Undoes RegisterScreens: the three builders it installed are replaced by nullptr.
    ScreenFactory::Register(ScreenFactory::kMainMenu, nullptr);
    ScreenFactory::Register(ScreenFactory::kGlobalMap, nullptr);
    ScreenFactory::Register(ScreenFactory::kIntro, nullptr);
    // Undoes InstallQuitSignals from Init.
    RestoreQuitSignals();
}

// Only the step's own run is timed; the duration is stored in seconds as a double, which
// DescribeStartUpTimes turns into milliseconds.
template <class Step>
void GameApp::TimeStep(const char* name, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    startUpTimes.emplace_back(name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

bool GameApp::Init() {
    // Before the window: SDL must not claim the signals for itself.
    ClearQuitSignal();
    InstallQuitSignals();
    // Before anything is written in the storage folder (the settings copy,
    // the logs, the players): one running game per folder.
    if (m_storageLock.Status() == StorageLock::Result::InUse) {
        ReportFolderInUse();
        // Returns before CEngine::Init, so nothing of the engine starts in the second copy.
        return false;
    }
    bool started = false;
    TimeStep("engine", [&] { started = CEngine::Init(); });
    if (!started) return false;
    // Neither InUse nor Taken: the game runs without the lock's protection.
    if (m_storageLock.Status() != StorageLock::Result::Taken)
        LogWarning("The storage folder " + HtmlLog::Shown(m_storageFolder.empty() ? "./" : m_storageFolder) +
                   " cannot be locked: a second copy of the game started on it would not be stopped.");

    // The game's own text table replaces the one the engine chose.
    TimeStep("text", [&] {
        // Skipped when the engine has no string manager.
        if (m_pStringManager) m_pStringManager->Load(kTextTable);
    });

    // The players before anything can save them.
    TimeStep("players", [&] {
        PlayerManager* players = PlayerManager::Instance();
        // The players come from the disk, whatever an earlier game of this
        // process left in memory.
        players->Forget();
        players->SetSavePath(m_storageFolder);
        CreateFolderPath(m_storageFolder + "data\\Map\\");
        HtmlLog::Instance()->Debug("Storage path is " + HtmlLog::Shown(m_storageFolder));
        players->SetUsersFile("data\\users.xml");
        // Load comes after SetSavePath and SetUsersFile, which say where the players are read
        // from.
        players->Load();
    });

    // The builders are registered before the first logo spawns, so they are in place before any
    // screen runs.
    RegisterScreens();
    // The logos need none of the fonts and sounds: they are loaded once the
    // first logo is on screen (OnFrameShown).
    TimeStep("first logo", [&] {
        auto* logo = m_pEntityManager->Spawn<CFirstLogoScreen>("CustomLogo");
        logo->SetLayer(1.0f);
    });

    // The window mode again, now that the engine runs.
    m_pHGE->System_SetState(HGE_WINDOWED, m_pHGE->Ini_GetInt("SYSTEM", "Windowed", 0) != 0);
    return true;
}

void GameApp::ReportFolderInUse() const {
    // Read here without the engine: nothing of it runs in a second copy.
    hgeStringTable table;
    std::string data;
    // When the file cannot be read the table stays unloaded; a null text from GetString then
    // selects the English fallback below.
    if (FileSystem::ReadFile(kTextTable, data)) table.LoadFromMemory(data.data(), data.size(), kTextTable);
    const char* text = table.GetString(kInUseText);
    // The title and the table's text go through Cp1250ToUtf8; the fallback is plain ASCII and
    // needs no conversion.
    ReportStorageFolderInUse(Cp1250ToUtf8(m_title),
                             text ? Cp1250ToUtf8(text)
                                  : "The game is already running, perhaps in another window. Only one game at a "
                                    "time can use the players' folder: close the other one first.",
                             m_storageFolder);
}

void GameApp::OnFrameShown() {
    // The flag makes this body run once, however often frames are shown.
    if (startUpFinished) return;
    startUpFinished = true;
    // Noted before the slow steps below, so it marks when the logo appeared, not when loading
    // ended.
    firstFrameShownAt = std::chrono::steady_clock::now();
    TimeStep("fonts", [&] { LoadFonts(); });
    TimeStep("music", [&] { LoadMusic(); });
    TimeStep("volumes", [&] { SetVolumes(); });
    TimeStep("sounds", [&] { LoadSounds(); });
    // The line also holds Init's steps (engine, text, players, first logo), which ran first.
    HtmlLog::Instance()->Debug("Start-up steps: " + DescribeStartUpTimes());
}

// Each step becomes "name N ms", joined by ", ": {("engine", 0.0123), ("text", 0.0004)} gives
// "engine 12.3 ms, text 0.4 ms".
std::string GameApp::DescribeStartUpTimes() const {
    std::string times;
    for (const auto& step : startUpTimes) {
        // snprintf cuts a step whose text exceeds 79 characters instead of overflowing.
        char text[80];
        std::snprintf(text, sizeof text, "%s%s %.1f ms", times.empty() ? "" : ", ", step.first.c_str(),
                      step.second * 1000.0);
        times += text;
    }
    return times;
}

void GameApp::LoadFonts() { LoadGameFonts(); }

void GameApp::LoadMusic() {
    // Without an audio manager no music is loaded.
    if (!m_pAudioManager) return;
    for (const auto& music : kMusic) m_pAudioManager->LoadMusic(music[0], music[1]);
}

void GameApp::SetVolumes() {
    if (!m_pAudioManager) return;
    // These are the volumes in force, whether or not the device opened.
    m_pAudioManager->SetMusicVolume(m_pHGE->Ini_GetFloat("SYSTEM", "MusicVolume", 0.5f), true);
    m_pAudioManager->SetSoundVolume(m_pHGE->Ini_GetFloat("SYSTEM", "SoundVolume", 0.5f));
}

void GameApp::LoadSounds() {
    if (!m_pAudioManager) return;
    for (const auto& sound : kSounds) {
        // sound[0] is a char pointer, so it is wrapped in std::string to compare contents, not
        // addresses.
        if (std::string(sound[0]) == kStreamedSound)
            m_pAudioManager->LoadMusic(sound[0], sound[1]);
        else
            m_pAudioManager->LoadSound(sound[0], sound[1]);
    }
}

// The global map's builder passes its name on as the map file; the intro's ignores it.
void GameApp::RegisterScreens() {
    ScreenFactory::Register(ScreenFactory::kMainMenu, [](EntityManager& manager, const std::string& name) -> CEntity* {
        return manager.OpenScreen<CMenuScreen>(name);
    });
    ScreenFactory::Register(ScreenFactory::kGlobalMap, [](EntityManager& manager, const std::string& mapFile) -> CEntity* {
        return manager.OpenScreen<GlobalMapScreen>(mapFile);
    });
    ScreenFactory::Register(ScreenFactory::kIntro, [](EntityManager& manager, const std::string&) -> CEntity* {
        return manager.OpenScreen<IntroScreen>();
    });
}

bool GameApp::OnFrame(float dt) {
    if (const int signal = QuitSignalReceived()) {
        // Cleared first, so one signal saves and quits once.
        ClearQuitSignal();
        HtmlLog::Instance()->Info("Signal " + std::to_string(signal) + ": the players are saved and the game ends.");
        SaveAndQuit(true);
        return true;
    }
    if (m_pHGE && m_pHGE->Input_KeyDown(HGEK_GRAVE)) m_pHGE->System_Snapshot();
    return false;
}

bool GameApp::OnRender() { return false; }

bool GameApp::OnExit() {
    // No second question while one is shown, and none without an entity manager.
    if (exitDialogOpen || !m_pEntityManager) return false;
    // The app itself is the listener, so the answer arrives in OnAnswer under kExitQuestion.
    auto* dialog = m_pEntityManager->OpenScreen<Dialog>(kExitQuestion, "data/Screens/DialogYesNo.xml", this);
    dialog->SetLayer(ScreenLayers::kExitQuestion);
    dialog->SetDepth(500000.0f);
    dialog->SetText("Q_QUIT");
    exitDialogOpen = true;
    return false;
}

void GameApp::OnAnswer(const std::string& question, bool yes) {
    if (question != kExitQuestion) return;
    // Reset on either answer, so after "no" a later close request can ask again.
    exitDialogOpen = false;
    // A "no" still saves the window mode and the players, but the game goes on.
    SaveAndQuit(yes);
}

void GameApp::SaveAndQuit(bool quit) {
    SetQuit(quit);
    // Stored so that Init restores the same window mode at the next start.
    if (m_pHGE) m_pHGE->Ini_SetInt("SYSTEM", "Windowed", m_pHGE->System_GetState(HGE_WINDOWED) ? 1 : 0);
    // A level open as the game ends writes its state first: the players'
    // save then names it, and Continue finds the level as it was.
    if (quit && m_pEntityManager)
        for (CEntity* screen : std::vector<CEntity*>(m_pEntityManager->GetScreenStack()))
            if (auto* level = dynamic_cast<LevelScreen*>(screen)) level->SaveOnQuit();
    PlayerManager::Instance()->Save();
}

}  // namespace ZOLTFramework
