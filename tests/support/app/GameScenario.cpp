/*
 * Drives a whole game process from a test: it builds the GameApp, feeds made-up key, text and
 * pointer input through TestInput, and advances the game frame by frame through FrameDriver,
 * checking screens with gtest between steps. The helpers follow a player's path: Start reaches the
 * menu, NewGame or Continue and IntroAndOverview lead to the map, ClickNode enters a level,
 * FindEverything, UseTool and Measure play it, the score-window helpers close it, and
 * WatchBannerFlight checks the return to the map. The app member is the shared state: Start must
 * run before anything that reads Manager, and End or Quit destroy it. While other loops poll, Tend
 * clears comics, help, hints and mini-games, recording them in comicsShown, comicClicks and
 * hintsShown.
 */
#include "support/app/GameScenario.h"

#include <algorithm>
#include <csignal>
#include <map>
#include <set>

#include "app/GameApp.h"
#include "engine/AudioManager.h"
#include "entities/screens/Dialog.h"
#include "engine/XMLDocument.h"
#include "entities/widgets/ButtonExEntity.h"
#include "entities/widgets/CButtonEntity.h"
#include "entities/widgets/TextEntity.h"
#include "platform/FrameDriver.h"
#include "profiles/Player.h"
#include "profiles/PlayerManager.h"
#include "scene/LevelEvents.h"
#include "scene/Inventory.h"
#include "scene/InventoryObject.h"
#include "scene/PlayField.h"
#include "scene/SceneObject.h"
#include "screens/CMenuScreen.h"
#include "screens/CPNameScreen.h"
#include "screens/ComicScreen.h"
#include "screens/FinalScreen.h"
#include "screens/HelpScreen.h"
#include "screens/LevelCompleteScreen.h"
#include "screens/GlobalMapScreen.h"
#include "screens/IntroScreen.h"
#include "screens/LevelNode.h"
#include "screens/LevelScreen.h"
#include "screens/LevelWindows.h"
#include "screens/OptionsScreen.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"
#include "support/scene/ScenePlayHelpers.h"
#include "support/runtime/DialogMessage.h"

using ZOLTFramework::CEntity;

GameScenario::GameScenario() = default;
GameScenario::~GameScenario() = default;

EntityManager& GameScenario::Manager() { return *app->GetEntityManager(); }

CEntity* GameScenario::Top() { return Manager().GetTopScreen(); }

Player* GameScenario::Active() { return PlayerManager::Instance()->GetActivePlayer(); }

// Checks done before each frame, so a condition that already holds costs no frame. The budget is
// maxSeconds times kFramesPerSecond, truncated to int; a budget of 0 means a single check. If
// RunFrames reports that no frame ran, the game has stopped, and done's current answer is returned
// at once instead of looping on.
bool GameScenario::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = int(maxSeconds * kFramesPerSecond);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        if (FrameDriver::RunFrames(1) == 0) return done();
    }
    return done();
}

void GameScenario::Step(int frames) { FrameDriver::RunFrames(frames); }

// The two frames after the press let the game handle it before the caller inspects the screen.
void GameScenario::Press(int key) {
    TestInput::Key(InputEvent::Press, key);
    Step(2);
}

// One frame per character plus one: "Bob" runs 4 frames.
void GameScenario::Type(const std::string& text) {
    TestInput::Text(text);
    Step(int(text.size()) + 1);
}

// The pointer moves and a frame runs before the press, so the press lands on whatever is under the
// new position.
void GameScenario::Click(float x, float y) {
    TestInput::Move(x, y);
    Step();
    Press(HGEK_LBUTTON);
}

// Unlike Press, this sends separate Down and Up events in the same frame batch, for screens that
// react to the button going down and up.
void GameScenario::Tap(float x, float y) {
    TestInput::Move(x, y);
    Step();
    TestInput::Key(InputEvent::Down, HGEK_LBUTTON);
    TestInput::Key(InputEvent::Up, HGEK_LBUTTON);
    Step(2);
}

// A null entity fails fatally, but that only returns from this helper; callers check
// HasFatalFailure. A rect from (100,200) to (300,260) is clicked at (200,230).
void GameScenario::ClickCentre(const ZOLTFramework::CGUIEntity* entity) {
    ASSERT_NE(entity, nullptr);
    const hgeRect& r = entity->GetRect();
    Click((r.x1 + r.x2) * 0.5f, (r.y1 + r.y2) * 0.5f);
}

// Every 30th poll presses Space to skip start-up screens. Find looks through all screens, so the
// menu only has to exist, not be on top. The budget is 30 seconds.
void GameScenario::Start() {
    app = std::make_unique<ZOLTFramework::GameApp>();
    ASSERT_TRUE(app->Init());
    int frame = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (++frame % 30 == 0) TestInput::Key(InputEvent::Press, HGEK_SPACE);
        return Find<ZOLTFramework::CMenuScreen>() != nullptr;
    }, 30.0f));
}

// The menu must be on top straight after the Enter press's two frames.
void GameScenario::EnterName(const std::string& name) {
    ASSERT_TRUE(RunUntil([&] { return TopAs<CPNameScreen>() != nullptr; }, 10.0f));
    Type(name);
    Press(HGEK_ENTER);
    ASSERT_NE(TopAs<ZOLTFramework::CMenuScreen>(), nullptr);
}

// The pause before the click gives the menu time to settle. Enter answers the Q_EXIT dialog.
// RunFrames returning fewer than the 60 frames asked for shows that the loop stopped.
void GameScenario::Quit() {
    auto* menu = TopAs<ZOLTFramework::CMenuScreen>();
    ASSERT_NE(menu, nullptr);
    Wait(0.6f);
    ClickCentre(menu->FindChild<ButtonExEntity>("Exit"));
    ASSERT_TRUE(TopAs<Dialog>() && TopAs<Dialog>()->GetName() == "Q_EXIT");
    TestInput::Key(InputEvent::Press, HGEK_ENTER);
    EXPECT_LT(FrameDriver::RunFrames(60), 60) << "the game ends";
    app.reset();
}

// The restart happens only when End finished without a fatal assertion, so a broken shutdown is
// not followed by a second app.
void GameScenario::EndAndRestart(bool signal) {
    End(signal);
    if (!HasFatalFailure()) Start();
}

// With signal set, SIGTERM is raised inside the test process. Otherwise a window close is
// simulated, which must first show Q_EXIT.
void GameScenario::End(bool signal) {
    if (signal) {
        std::raise(SIGTERM);
    } else {
        TestInput::Close();
        Step(2);
        ASSERT_TRUE(TopAs<Dialog>() && TopAs<Dialog>()->GetName() == "Q_EXIT") << "the close asks first";
        TestInput::Key(InputEvent::Press, HGEK_ENTER);
    }
    EXPECT_LT(FrameDriver::RunFrames(60), 60) << "the game ends";
    app.reset();
}

// Each row runs from the marker up to the second newline after it, so it keeps the marker's line
// and the line after it. All Error rows come before all Warning rows, each group in log order.
// Each search resumes at at + 1.
std::vector<std::string> GameScenario::ProblemRows() const {
    const std::string html = ReadWholeFile(Storage() + "Log.html");
    std::vector<std::string> rows;
    for (const char* mark : {"Error:</FONT>", "Warning:</FONT>"})
        for (size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1))
            rows.push_back(html.substr(at, html.find('\n', html.find('\n', at) + 1) - at));
    return rows;
}

// A row is dropped when any expected text occurs anywhere in it. An empty expected list keeps
// every row.
std::vector<std::string> GameScenario::ProblemRowsBut(const std::vector<std::string>& expected) const {
    std::vector<std::string> rows;
    for (const std::string& row : ProblemRows())
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const std::string& text) { return row.find(text) != std::string::npos; }))
            rows.push_back(row);
    return rows;
}

// At least one "destroyed: 0" line is required, and the count of every "destroyed: " line must
// equal the count of zero lines. For example, a log with "destroyed: 0" and "destroyed: 3" gives 2
// against 1 and fails. Each problem row that was not expected becomes its own non-fatal failure.
void GameScenario::ExpectCleanRun(const std::vector<std::string>& expected) const {
    const std::string log = ReadWholeFile(Storage() + "Log.html");
    EXPECT_GE(CountOf(log, "EntityManager is destroyed: 0"), 1u) << "no entity outlives the game";
    EXPECT_EQ(CountOf(log, "EntityManager is destroyed: "), CountOf(log, "EntityManager is destroyed: 0"))
        << "every entity went";
    for (const std::string& row : ProblemRowsBut(expected)) ADD_FAILURE() << row;
}

// In the mode question, Enter chooses timed and Escape chooses relaxed. The active player's
// RelaxedMode must be the opposite of timed.
void GameScenario::NewGame(bool timed) {
    auto* menu = TopAs<ZOLTFramework::CMenuScreen>();
    ASSERT_NE(menu, nullptr);
    Wait(0.6f);
    ClickCentre(menu->FindChild<ButtonExEntity>("Play"));
    ASSERT_NE(TopAs<Dialog>(), nullptr) << "the mode question";
    Press(timed ? HGEK_ENTER : HGEK_ESCAPE);
    EXPECT_EQ(Active()->RelaxedMode, !timed);
}

// The assertion's message names Q_CONTINUE, while the dialog itself is expected to be named
// "CONT". Enter accepts the question.
void GameScenario::Continue() {
    auto* menu = TopAs<ZOLTFramework::CMenuScreen>();
    ASSERT_NE(menu, nullptr);
    Wait(0.6f);
    ClickCentre(menu->FindChild<ButtonExEntity>("Play"));
    auto* question = TopAs<Dialog>();
    ASSERT_NE(question, nullptr) << "Q_CONTINUE";
    EXPECT_EQ(question->GetName(), "CONT");
    Press(HGEK_ENTER);
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in void functions. Any
// early return gives nullptr. A caption Y below 590 after one second shows that the intro text is
// scrolling. skipButton chooses between clicking Skip and pressing Space.
ZOLTFramework::GlobalMapScreen* GameScenario::IntroAndOverview(bool skipButton) {
    using ZOLTFramework::GlobalMapScreen;
    ZOLTFramework::IntroScreen* intro = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (intro = TopAs<ZOLTFramework::IntroScreen>()) != nullptr; }, 5.0f));
    if (!intro) return nullptr;
    Wait(1.0f);
    EXPECT_LT(intro->GetCaption()->GetY(), 590.0f) << "the film runs: its text crawls up";
    if (skipButton)
        ClickCentre(intro->FindChild<ZOLTFramework::CButtonEntity>("Skip"));
    else
        Press(HGEK_SPACE);
    EXPECT_TRUE(intro->IsClosing()) << "the film hands over";
    // The overview: the whole map at half size under its prompt.
    GlobalMapScreen* map = WaitForMap();
    if (!map) return nullptr;
    EXPECT_NE(map->GetPrompt(), nullptr) << "CLICK_TO_CONTINUE";
    EXPECT_FLOAT_EQ(map->GetAbsoluteScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(map->GetX(), 600.0f) << "the whole picture in view";
    EXPECT_FLOAT_EQ(map->GetY(), 450.0f);
    Wait(0.5f);
    Press(HGEK_SPACE);
    EXPECT_EQ(map->GetPrompt(), nullptr);
    // The flight down, then the tutorial, closed with Enter.
    EXPECT_TRUE(RunUntil([&] { return Top() && Top()->GetName() == "FirstTutorial"; }, 5.0f)) << "the tutorial";
    EXPECT_FLOAT_EQ(map->GetAbsoluteScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(map->GetX(), 1200.0f) << "flown down to the start area";
    EXPECT_FLOAT_EQ(map->GetY(), 300.0f);
    Wait(0.6f);
    Press(HGEK_ENTER);
    EXPECT_TRUE(RunUntil([&] { return Top() == map; }, 2.0f));
    // Parks the pointer in the middle of the 800 by 600 window, away from the map's scrolling
    // edges, before the caller starts clicking.
    TestInput::Move(400.0f, 300.0f);
    Wait(0.2f);
    return map;
}

// Ready means the map is on top, not closing and fully opaque. After a timeout, whatever map was
// last on top is returned, or nullptr if none was.
ZOLTFramework::GlobalMapScreen* GameScenario::WaitForMap(float maxSeconds) {
    ZOLTFramework::GlobalMapScreen* map = nullptr;
    EXPECT_TRUE(RunUntil([&] {
        map = TopAs<ZOLTFramework::GlobalMapScreen>();
        return map && !map->IsClosing() && map->GetAbsoluteOpacity() >= 1.0f;
    }, maxSeconds)) << "the map opens";
    return map;
}

// The exact numbers of the node's world position are unknown, so a point on it is searched for on
// screen. The search covers a 2-pixel grid within 60 pixels across and 50 down of the node's
// centre. It keeps the hit with the smallest squared distance and stays kEdge + 5 inside the 800
// by 600 window.
void GameScenario::ClickNode(ZOLTFramework::GlobalMapScreen* map, const std::string& nodeName) {
    SCOPED_TRACE(nodeName);
    ASSERT_NE(map, nullptr);
    ZOLTFramework::LevelNode* node = map->FindNodeByName(nodeName);
    ASSERT_NE(node, nullptr) << "the node shows";
    // The opaque point of its picture nearest its middle, inside the window
    // and away from the scrolling edges.
    const float cx = node->GetAbsoluteX(), cy = node->GetAbsoluteY();
    // 1e9 means nothing found yet. Any hit in the grid has a squared distance of at most 60² + 50²
    // = 6100.
    float best = 1e9f, bx = 0.0f, by = 0.0f;
    for (float dy = -50.0f; dy <= 50.0f; dy += 2.0f)
        for (float dx = -60.0f; dx <= 60.0f; dx += 2.0f) {
            const float x = cx + dx, y = cy + dy, d = dx * dx + dy * dy;
            const float edge = ZOLTFramework::GlobalMapScreen::kEdge + 5.0f;
            // Points no closer than the best hit are skipped before HitTest, so the costly test
            // runs only on points that could win.
            if (d >= best || x < edge || y < edge || x > 800.0f - edge || y > 600.0f - edge) continue;
            if (node->HitTest(x, y)) best = d, bx = x, by = y;
        }
    ASSERT_LT(best, 1e9f) << "a point of the node shows";
    TestInput::Move(bx, by);
    Step(2);
    EXPECT_EQ(node->GetColor(), ZOLTFramework::GlobalMapScreen::kHoverColor) << "hovered";
    Press(HGEK_LBUTTON);
    // A replayed place asks START_LEVEL first, and Enter confirms it. A scale above 1.0 afterwards
    // shows the map zooming into the level.
    if (TopAs<Dialog>() && Top()->GetName() == "START_LEVEL") {
        // A place played before: yes to "Q_ALREADY_PASSED".
        Wait(0.6f);
        Press(HGEK_ENTER);
    }
    EXPECT_TRUE(Active()->CurrentNode == nodeName && map->GetAbsoluteScaleX() > 1.0f) << "the level starts";
}

// Uses Find rather than TopAs because the map exists before it is on top. Returns nullptr when no
// map shows up, and returns the map early when either node is missing.
ZOLTFramework::GlobalMapScreen* GameScenario::WatchBannerFlight(const std::string& solved, const std::string& opened) {
    using ZOLTFramework::GlobalMapScreen;
    // The map is built when the level leaves; its flight starts then.
    GlobalMapScreen* map = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (map = Find<GlobalMapScreen>()) != nullptr; }, 15.0f)) << "back on the map";
    if (!map) return nullptr;
    TestInput::Move(400.0f, 300.0f);
    EXPECT_TRUE(Active()->LastSolvedNode.empty()) << "the map took the solved node";
    ZOLTFramework::LevelNode* from = map->FindNodeByName(solved);
    ZOLTFramework::LevelNode* to = map->FindNodeByName(opened);
    EXPECT_NE(from, nullptr);
    EXPECT_NE(to, nullptr);
    if (!from || !to) return map;
    EXPECT_EQ(map->GetNewestNode(), to);
    EXPECT_FALSE(from->IsFlagVisible()) << "the flag is on its way";
    // At first the solved node is centred.
    EXPECT_NEAR(from->GetAbsoluteX(), 400.0f, 1.0f);
    EXPECT_NEAR(from->GetAbsoluteY(), 300.0f, 1.0f);
    // The FlagStuck count is read before the flight, so the check after it proves exactly one new
    // play.
    const int stuckBefore = app->GetAudioManager()->GetSoundPlayCount("FlagStuck");
    std::vector<int> shown(3, 0);
    // Banner frames are collected in child order, and three are expected. Each frame's visible
    // frames are counted over 2.4 seconds of frames and must fall between 8 and 12.
    std::vector<ZOLTFramework::CEntity*> banner;  // the flight's frames, in order
    for (ZOLTFramework::CEntity* child : map->GetChildren())
        if (child->GetName() == "GlobalMapBannerFrame") banner.push_back(child);
    EXPECT_EQ(banner.size(), 3u);
    const int frames = int(2.4f * kFramesPerSecond);
    for (int i = 0; i < frames; ++i) {
        // The f < 3 bound keeps shown in range even when more than three banner children turn up.
        for (size_t f = 0; f < banner.size() && f < 3; ++f) shown[f] += banner[f]->IsHidden() ? 0 : 1;
        Step();
    }
    for (int f = 0; f < 3; ++f) {
        EXPECT_GE(shown[size_t(f)], 8) << "banner frame " << f + 1;
        EXPECT_LE(shown[size_t(f)], 12) << "banner frame " << f + 1;
    }
    EXPECT_EQ(app->GetAudioManager()->GetSoundPlayCount("FlagStuck"), stuckBefore + 1);
    const ZOLTFramework::CEntity* stuck = from->FindChild("GlobalMapStuckFlag");
    EXPECT_TRUE(stuck && !stuck->IsHidden()) << "the flag stands";
    // The view panned to the opened node, which has its ring; the solved
    // node's planted flag stands again.
    EXPECT_NEAR(to->GetAbsoluteX(), 400.0f, 1.0f);
    EXPECT_NEAR(to->GetAbsoluteY(), 300.0f, 1.0f);
    EXPECT_NE(to->FindChild("StarCircle"), nullptr);
    EXPECT_TRUE(from->IsFlagVisible()) << "the pan is over";
    EXPECT_EQ(Top(), map);
    return map;
}

// Each place is clicked, handed to play, and then, unless it is the last place or something failed
// fatally, checked for a score. The banner flight from it to the next place is then watched. map
// is replaced by the map WatchBannerFlight finds, because a new map is built each time a level
// leaves.
void GameScenario::PlayEveryPlace(ZOLTFramework::GlobalMapScreen* map, const GlobalMapData& data,
                                  const std::function<void(size_t, const GlobalMapData::LevelNode&)>& play) {
    ASSERT_FALSE(data.nodes.empty());
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const GlobalMapData::LevelNode& node = data.nodes[i];
        SCOPED_TRACE(node.name);
        ClickNode(map, node.name);
        play(i, node);
        if (HasFatalFailure() || i + 1 == data.nodes.size()) return;
        EXPECT_GT(Active()->NodeScores[node.name], 0) << "the place is scored";
        map = WatchBannerFlight(node.name, data.nodes[i + 1].name);
        ASSERT_NE(map, nullptr);
    }
}

// Follows SceneToLoadOnFinish through at most 8 links, leaving out the starting scene. It stops on
// a file that does not load, an empty link or kFinalScene: A→B→C→final gives {B, C}. The names are
// stored as read, before their backslashes are turned into slashes.
std::vector<std::string> GameScenario::ScenesAfter(const std::string& sceneFile) {
    std::vector<std::string> scenes;
    std::string scene = sceneFile;
    for (int i = 0; i < 8; ++i) {
        std::replace(scene.begin(), scene.end(), '\\', '/');
        const XMLDocument doc = XMLDocument::FromFile(scene);
        if (!doc.IsLoaded()) break;
        scene = doc.GetRoot()->GetStringAttribute("SceneToLoadOnFinish");
        if (scene.empty() || scene == LevelEvents::kFinalScene) break;
        scenes.push_back(scene);
    }
    return scenes;
}

// Backslashes are replaced again because ScenesAfter returns raw names. The level is matched by
// the file name after the last '/'. With no slash, rfind gives npos, npos + 1 wraps to 0, and the
// whole name is used.
void GameScenario::PlayRestOfPlace(const std::string& sceneFile, const std::function<void()>& scored) {
    for (std::string scene : ScenesAfter(sceneFile)) {
        std::replace(scene.begin(), scene.end(), '\\', '/');
        SCOPED_TRACE(scene);
        const XMLDocument doc = XMLDocument::FromFile(scene);
        ASSERT_TRUE(doc.IsLoaded());
        LevelScreen* level = WaitForLevel(scene.substr(scene.rfind('/') + 1), 15.0f);
        ASSERT_NE(level, nullptr);
        FindEverything(level);
        LevelCompleteScreen* window = WaitForScoreWindow();
        ASSERT_NE(window, nullptr);
        if (scored) scored();
        const uint32_t medal = uint32_t(doc.GetRoot()->GetIntAttribute("MedalToAdd"));
        // The medal argument is true only when the scene grants a nonzero medal the player does
        // not have yet, since only then does CloseScoreWindow wait for the medal to show.
        CloseScoreWindow(window, medal != 0 && !Active()->Medals.count(medal));
    }
}

// On the map, Escape opens Q_QUIT, and Enter after a pause confirms it.
void GameScenario::MapToMenu(ZOLTFramework::GlobalMapScreen* map) {
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(Top(), map);
    Press(HGEK_ESCAPE);
    ASSERT_NE(TopAs<Dialog>(), nullptr) << "Q_QUIT";
    Wait(0.6f);
    Press(HGEK_ENTER);
    ASSERT_TRUE(RunUntil([&] { return TopAs<ZOLTFramework::CMenuScreen>() != nullptr; }, 5.0f));
}

void GameScenario::FinalScreenToMenu() {
    ASSERT_TRUE(RunUntil([&] { return TopAs<ZOLTFramework::FinalScreen>() != nullptr; }, 10.0f));
    Wait(2.0f);
    Press(HGEK_SPACE);
    ASSERT_TRUE(RunUntil([&] { return TopAs<ZOLTFramework::CMenuScreen>() != nullptr; }, 10.0f));
}

// The level is matched by a substring of its name. After the wait, the name alone decides the
// result: any other name gives nullptr.
LevelScreen* GameScenario::WaitForLevel(const std::string& part, float maxSeconds) {
    LevelScreen* level = nullptr;
    RunUntil([&] {
        level = Find<LevelScreen>();
        return level && level->GetName().find(part) != std::string::npos && !level->IsClosing();
    }, maxSeconds);
    return level && level->GetName().find(part) != std::string::npos ? level : nullptr;
}

// Deals with at most one screen per call, in this order: mini-game, comic, help, hint. Returns
// whether it acted, so pollers can keep calling it each frame.
bool GameScenario::Tend(LevelScreen* level) {
    // A mini-game plays its own help window first: the plan sees both.
    if (ZOLTFramework::CScreenEntity* game = level ? level->RunningMiniGame() : nullptr) {
        if (!onMiniGame) {
            ADD_FAILURE() << "no plan for the mini-game " << game->GetName();
            return false;
        }
        onMiniGame(level, game);
        return true;
    }
    if (auto* comic = TopAs<ComicScreen>()) {
        // An address can be reused by a new comic after the old one is destroyed, so the expired
        // life token also starts a new entry in comicsShown and comicClicks.
        if (comic != lastComic || lastComicAlive.expired()) {
            comicsShown.push_back(comic->GetName());
            comicClicks.push_back(0);
        }
        lastComic = comic;
        lastComicAlive = comic->GetLifeToken();
        // A reader's pause first, longer than a page's closing exits: the page
        // then waits for the click, and the click that ends it must not reach
        // what lies under it.
        RunUntil([&] { return lastComicAlive.expired() || TopAs<ComicScreen>() != comic; }, 2.5f);
        if (!lastComicAlive.expired() && TopAs<ComicScreen>() == comic) {
            Tap(400.0f, 300.0f);
            ++comicClicks.back();
        }
        return true;
    }
    // The help window is closed with Enter after a short pause. The hint screen's text is recorded
    // before it is dismissed.
    HelpScreen* help = level ? level->Windows().GetHelpScreen() : nullptr;
    if (help && Top() == help && !help->IsClosing()) {
        Wait(0.6f);
        Press(HGEK_ENTER);
        return true;
    }
    if (Top() && Top()->GetName() == "HintScreen") {
        if (auto* text = Top()->FindChild<TextEntity>("Text")) hintsShown.push_back(text->GetTextRef());
        Press(HGEK_ENTER);
        return true;
    }
    return false;
}

// The life token is taken first, and the lambda checks it before touching level, so a level
// destroyed mid-wait ends the wait instead of being dereferenced. Any other state that blocks play
// is passed to Tend each frame, for up to 60 seconds.
void GameScenario::Settle(LevelScreen* level) {
    std::weak_ptr<void> alive = level->GetLifeToken();
    ASSERT_TRUE(RunUntil([&] {
        if (alive.expired() || level->IsClosing() || level->IsSceneFinished()) return true;
        // The panel slides in when the field takes input.
        if (Top() == level && level->IsPanelIn() && level->Windows().IsQuiet() &&
            level->FindChild<PlayField>("PlayField")->IsPlaying() && !level->RunningMiniGame() &&
            !level->FindChild<PlayField>("PlayField")->IsPaused())
            return true;
        Tend(level);
        return false;
    }, 60.0f)) << "the level settles";
}

// At most three tries while the object still exists: each try settles the level, then clicks an
// opaque point of the object. Once the level is gone there is nothing left to check, but otherwise
// the object must have left the field.
void GameScenario::ClickObject(LevelScreen* level, const std::string& objectName) {
    SCOPED_TRACE(objectName);
    std::weak_ptr<void> alive = level->GetLifeToken();
    PlayField* field = level->FindChild<PlayField>("PlayField");
    // A window that opens just then (a tutorial) takes the click: a player
    // closes it and clicks again.
    for (int tries = 0; tries < 3 && !alive.expired() && SceneObjectNamed(field, objectName); ++tries) {
        Settle(level);
        if (alive.expired() || level->IsClosing()) return;
        SceneObject* object = SceneObjectNamed(field, objectName);
        if (!object) break;
        const ScreenPoint at = OpaquePointOf(object, field);
        ASSERT_TRUE(at.found) << "a point of it shows";
        Click(at.x, at.y);
    }
    if (!alive.expired()) {
        EXPECT_EQ(SceneObjectNamed(field, objectName), nullptr) << "taken";
    }
    Step(8);
}

// If the bag holds several objects with the tool's name, the last one is kept. Tend runs
// meanwhile, so a tutorial opened by the pick-up does not stall the wait.
void GameScenario::UseTool(LevelScreen* level, const std::string& tool, const std::string& target) {
    SCOPED_TRACE(tool + " on " + target);
    PlayField* field = level->FindChild<PlayField>("PlayField");
    Inventory* bag = field->GetInventory();
    InventoryObject* item = nullptr;
    // A tutorial that the pick-up opens pauses the flight until it is closed.
    ASSERT_TRUE(RunUntil([&] {
        for (InventoryObject* candidate : bag->GetObjects())
            if (candidate->GetObjectName() == tool) item = candidate;
        if (!item) Tend(level);
        return item != nullptr;
    }, 10.0f)) << "the tool is in the bag";
    Settle(level);
    // The strap at the bag's right edge, pressed as a player does: the
    // pointer onto it, the press two frames on.
    const hgeRect& strap = bag->FindChild<ZOLTFramework::CButtonEntity>("CLOSED_SHIFTER")->GetRect();
    TestInput::Move((strap.x1 + strap.x2) * 0.5f, (strap.y1 + strap.y2) * 0.5f);
    Step(2);
    Press(HGEK_LBUTTON);
    Wait(0.5f);
    ASSERT_TRUE(bag->IsOpened()) << "the strap opens the bag";
    // Clicking the item picks it up, so HeldItem must be set before ClickObject applies it to the
    // target.
    Click(item->GetAbsoluteX(), item->GetAbsoluteY());
    ASSERT_NE(HeldItem(field), nullptr);
    ClickObject(level, target);
}

// Each item of a task that has tool_to_find becomes a (tool, target) pair, and every other item
// becomes a plain find. All finds are played before any tool.
void GameScenario::FindEverything(LevelScreen* level) {
    std::weak_ptr<void> alive = level->GetLifeToken();
    PlayField* field = level->FindChild<PlayField>("PlayField");
    // The scene file says what to look for and which tool opens what.
    XMLDocument scene = XMLDocument::FromFile(level->GetScenePath());
    ASSERT_TRUE(scene.IsLoaded()) << level->GetScenePath();
    std::vector<std::string> finds;
    std::vector<std::pair<std::string, std::string>> tools;  // tool, target
    for (const auto& task : scene.GetRoot()->GetChildren()) {
        if (task->GetName() != "task") continue;
        for (const auto& item : task->GetChildren()) {
            const std::string name = item->GetStringAttribute("name");
            if (task->HasAttribute("tool_to_find"))
                tools.emplace_back(task->GetStringAttribute("tool_to_find"), name);
            else
                finds.push_back(name);
        }
    }
    for (const std::string& name : finds) {
        if (alive.expired() || level->IsClosing()) return;
        // A difference's partner goes with it; a tool picked up earlier is gone.
        if (SceneObjectNamed(field, name)) ClickObject(level, name);
    }
    for (const auto& [tool, target] : tools) {
        if (alive.expired() || level->IsClosing()) return;
        // The compass task is played by Measure, which ends the level, so no later tool or round
        // runs.
        if (tool == "compass_Crime_place_measure") {
            Measure(level);
            return;
        }
        // A tool still lying on the field is picked up first, and UseTool then waits for it in the
        // bag.
        if (SceneObjectNamed(field, tool)) ClickObject(level, tool);
        UseTool(level, tool, target);
    }
    // A game put off leaves its task open: its object (or the tool, back in
    // the bag) is used again when the game comes back.
    for (int round = 0; round < 3; ++round) {
        Settle(level);
        if (alive.expired() || level->IsClosing() || level->IsSceneFinished() || field->Rules().Tasks().empty()) return;
        // The task is copied because the clicks below can change the task list it is read from. At
        // most three rounds of leftover tasks are played.
        const TaskRecord task = field->Rules().Tasks().front();
        for (const std::string& name : task.objectNames) {
            if (alive.expired() || level->IsClosing() || level->IsSceneFinished()) return;
            if (!task.toolToFind.empty())
                UseTool(level, task.toolToFind, name);
            else if (SceneObjectNamed(field, name))
                ClickObject(level, name);
        }
    }
}

void GameScenario::Measure(LevelScreen* level) {
    PlayField* field = level->FindChild<PlayField>("PlayField");
    // The read-out: the text the field shows in front of everything (depth 99999).
    std::function<std::string(const CEntity*)> readOut = [&](const CEntity* e) -> std::string {
        for (const CEntity* child : e->GetChildren()) {
            auto* text = dynamic_cast<const TextEntity*>(child);
            if (text && text->GetDepth() >= 99999.0f) return text->IsHidden() ? "(hidden)" : text->GetTextRef();
            const std::string inside = readOut(child);
            if (!inside.empty()) return inside;
        }
        return "";
    };
    ASSERT_EQ(readOut(field), "(hidden)") << "the dividers wait on their mark";
    Settle(level);
    if (level->IsClosing() || level->IsSceneFinished()) return;
    // Fixed screen points: picking up at (351,350) and moving 100 pixels down should read "1.0",
    // and 200 pixels down "2.0". The press there places the dividers and should finish the level
    // within two seconds.
    Click(351.0f, 350.0f);
    TestInput::Move(351.0f, 450.0f);
    Step(2);
    EXPECT_EQ(readOut(field), "1.0") << "the dividers are taken up; half way to the print";
    EXPECT_FALSE(level->IsSceneFinished());
    TestInput::Move(351.0f, 550.0f);
    Step(2);
    EXPECT_EQ(readOut(field), "2.0") << "the thief's print";
    Press(HGEK_LBUTTON);
    EXPECT_TRUE(RunUntil([&] { return level->IsSceneFinished(); }, 2.0f)) << "the reading wins the level";
}

// The Exit button is clicked only once the play field is fully shown. Escape opens the same
// options. The Q_QUIT dialog is left open for the caller to answer.
void GameScenario::AskToLeaveLevel(LevelScreen* level, bool exitButton) {
    Settle(level);
    if (exitButton) {
        ASSERT_TRUE(RunUntil([&] { return level->FindChild<PlayField>("PlayField")->IsFullyShown(); }, 2.0f));
        ClickCentre(level->FindChild<ButtonExEntity>("Exit"));
    } else {
        Press(HGEK_ESCAPE);
    }
    auto* options = TopAs<OptionsScreen>();
    ASSERT_NE(options, nullptr) << "the in-game options";
    Wait(0.6f);
    ClickCentre(options->FindChild<ButtonExEntity>("EXIT"));
    ASSERT_NE(TopAs<Dialog>(), nullptr) << "Q_QUIT";
    EXPECT_TRUE(ShowsMessage(TopAs<Dialog>(), "Q_QUIT"));
}

// Done only when the menu is on top and no LevelScreen remains anywhere.
void GameScenario::LeaveLevelForMenu(LevelScreen* level, bool exitButton) {
    AskToLeaveLevel(level, exitButton);
    if (HasFatalFailure()) return;
    Press(HGEK_ENTER);
    ASSERT_TRUE(RunUntil([&] { return TopAs<ZOLTFramework::CMenuScreen>() != nullptr && !Find<LevelScreen>(); },
                         10.0f));
    Wait(0.6f);
}

// While no score window is on top, the level is tended, so comics or hints before it do not stall
// the wait. countedUp records a row changing after a nonempty, nonzero value: "120" then "340"
// counts, while "0" then "50" does not. Waiting ends once the Exit button is no longer paused.
LevelCompleteScreen* GameScenario::WaitForScoreWindow(float maxSeconds) {
    LevelCompleteScreen* window = nullptr;
    bool countedUp = false;
    std::map<std::string, std::string> lastShown;
    EXPECT_TRUE(RunUntil([&] {
        window = TopAs<LevelCompleteScreen>();
        if (!window) {
            Tend(Find<LevelScreen>());
            return false;
        }
        if (window->IsClosing()) return false;
        // A row on its way shows a smaller number than the one that follows.
        for (const char* id : LevelCompleteScreen::kScoreIds) {
            const auto* row = window->FindChild<TextEntity>(id);
            std::string& last = lastShown[id];
            if (!row) continue;
            if (!last.empty() && last != "0" && row->GetTextRef() != last) countedUp = true;
            last = row->GetTextRef();
        }
        return !window->FindChild<ZOLTFramework::CButtonEntity>("Exit")->IsPaused();
    }, maxSeconds)) << "the score window counts up";
    // The button comes free as the last row appears; its count takes this long.
    Wait(LevelCompleteScreen::kCountTime);
    EXPECT_TRUE(countedUp) << "a number counted up";
    return window;
}

// With a medal there is an extra 4.5-second wait before polling. Each poll presses Space and runs
// two frames until the window's life token expires, for up to 10 seconds.
void GameScenario::CloseScoreWindow(LevelCompleteScreen* window, bool medal) {
    ASSERT_NE(window, nullptr);
    std::weak_ptr<void> alive = window->GetLifeToken();
    Wait(0.2f);
    ClickCentre(window->FindChild<ZOLTFramework::CButtonEntity>("Exit"));
    if (medal) Wait(4.5f);
    ASSERT_TRUE(RunUntil([&] {
        if (alive.expired()) return true;
        TestInput::Key(InputEvent::Press, HGEK_SPACE);
        Step(2);
        return false;
    }, 10.0f)) << "the score window closes";
}
