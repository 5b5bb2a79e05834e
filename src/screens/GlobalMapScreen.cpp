/*
 * Builds and runs the global map of level nodes for the active player. The constructor spawns the
 * scroll cursor and the picture and makes nodes for the places the player has reached. It then
 * either hands straight over to a saved scene in progress or shows the map, panning from the last
 * solved node to the newest or opening a half-scale overview with a prompt. A node click goes
 * through StartLevel, whose zoom flight and timers end in CreateLevelScreen marking a level
 * pending, which the frame's Update hands over once the map has faded. The prompt and scroll
 * cursor are spawned through the manager, not as children, so life tokens tell whether they still
 * exist.
 */
#include "screens/GlobalMapScreen.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Conversions.h"
#include "engine/EngineContext.h"
#include "engine/HtmlLog.h"
#include "engine/XMLDocument.h"
#include "entities/core/CSpriteEntity.h"
#include "entities/core/EntityManager.h"
#include "entities/core/EntityServices.h"
#include "entities/effects/CAnimationEffector.h"
#include "entities/screens/Dialog.h"
#include "entities/widgets/TextEntity.h"
#include "graphics/FontRegistry.h"
#include "graphics/hgeSprite.h"
#include "profiles/Player.h"
#include "profiles/PlayerManager.h"
#include "scene/PlayFieldLoader.h"
#include "screens/CMenuScreen.h"
#include "screens/LevelNode.h"
#include "screens/LevelScreen.h"

namespace ZOLTFramework {

namespace {

// May give null; each use here checks it.
Player* Active() { return PlayerManager::Instance()->GetActivePlayer(); }

}  // namespace

// Shared by every map; the frame's overview zoom lowers it, so each constructor resets it.
float GlobalMapScreen::overviewZoomSpeed = GlobalMapScreen::kOverviewZoomSpeed;

void SavePlayers() { PlayerManager::Instance()->Save(); }

GlobalMapScreen::GlobalMapScreen(const std::string& mapFile) : CScreenEntity(mapFile) {
    EntityManager* manager = Manager();
    if (manager) {
        scrollCursor = manager->Spawn<CSpriteEntity>();
        scrollCursor->SetName("GlobalMapScrollCursor");
        scrollCursor->SetDepth(kCursorDepth);
        scrollCursor->Hide();
        scrollCursorAlive = scrollCursor->GetLifeToken();
    }
    overviewZoomSpeed = kOverviewZoomSpeed;
    picture = SpawnChild<CSpriteEntity>();
    picture->SetName("GlobalMap_TopLeft");
    if (hgeSprite* map = Services::Sprite(engine, "GlobalMap_TopLeft")) {
        picture->SetSpriteCopy(*map);
        picture->GetSprite()->SetHotSpot(400.0f, 300.0f);
    } else {
        HtmlLog::Instance()->Error("Global map: no sprite \"GlobalMap_TopLeft\"; the map picture is not drawn");
    }
    picture->SetPosXY(-800.0f, -600.0f);

    // The nodes and their animation records must exist before the newest node is started.
    ReadMap(mapFile);
    StartNewestNode();

    SetDepth(0.0f);
    // The map is opened as a screen before the hand-over check, which may close, destroy and kill
    // it at once.
    if (manager) manager->OpenScreen(this);
    AddShortcut(HGEK_ESCAPE, "Exit");

    const bool handedOver = HandOverToSceneInProgress();
    if (Player* player = Active()) {
        // A resumed level keeps its state file named until it is replaced,
        // won or lost.
        if (!handedOver) player->PlayFieldPath.clear();
        player->LastSolvedNode.clear();
    }
    // The overview opens only for a fresh player: at scale 0.5 the position (600, 450) is the far
    // corner of the edge-scroll box, (1200, 900) times 0.5.
    if (!handedOver && Active() && WantsOverview(*Active())) {
        MakePrompt();
        SetMapScale(0.5f);
        SetPosXY(600.0f, 450.0f);
        // Nodes stand at their scale-1 places: they show once the view is down.
        HideAllNodes();
    }
}

GlobalMapScreen::~GlobalMapScreen() {
    KillOrphans();
    // WantsOverview answers false from then on for this player.
    if (Player* player = Active()) player->GameInProgress = true;
    HtmlLog::Instance()->Info("Global map destructor finished");
}

void GlobalMapScreen::KillOrphans() {
    // Each is killed only while its life token says it still exists.
    if (!scrollCursorAlive.expired() && scrollCursor) scrollCursor->Kill();
    if (!promptAlive.expired() && prompt) prompt->Kill();
    prompt = nullptr;
}

bool GlobalMapScreen::WantsOverview(const Player& player) {
    // True only for the start node alone with score 0 and no game in progress: {kStartNode: 0}
    // gives true, while any second node or a non-zero score gives false.
    return player.NodeScores.size() == 1 && player.NodeScores.begin()->first == kStartNode &&
           player.NodeScores.begin()->second == 0 && !player.GameInProgress;
}

// ---- the map file

bool GlobalMapScreen::NodeIsSound(const GlobalMapData::LevelNode& data) const {
    // Only the first fault found is reported, in this order: missing attributes, unknown sprite,
    // missing caption; missing "x" and "sprite" reads as: lacks "x" "sprite".
    std::string fault;
    if (!data.missing.empty()) {
        fault = "lacks";
        for (const std::string& attribute : data.missing) fault += " \"" + attribute + "\"";
    } else if (!Services::Sprite(engine, data.sprite)) {
        fault = "names the unknown sprite \"" + data.sprite + "\"";
    } else {
        bool found = false;
        Services::Text(engine, data.caption, &found);
        if (!found) fault = "names the caption \"" + data.caption + "\", which the text table lacks";
    }
    if (fault.empty()) return true;
    HtmlLog::Instance()->Error("Global map: the node \"" + HtmlLog::Shown(data.name) + "\" of \"" + HtmlLog::Shown(GetName()) + "\" " + fault +
                               "; it is left out");
    return false;
}

void GlobalMapScreen::ReadMap(const std::string& mapFile) {
    const GlobalMapData data = GlobalMapData::Read(mapFile);
    levelTime = data.levelTime;
    cigarCount = data.cigarCount;
    hasLevelTime = data.hasLevelTime;
    hasCigarCount = data.hasCigarCount;
    if (data.loaded && (!hasLevelTime || !hasCigarCount))
        HtmlLog::Instance()->Warning("Global map: \"" + HtmlLog::Shown(mapFile) +
                                     "\" lacks \"LevelTime\" or \"CigarCount\"; a level keeps the player's values");
    Player* player = Active();
    size_t flagsRead = 0;
    for (const GlobalMapData::LevelNode& node : data.nodes) {
        while (flagsRead < node.flagsBefore && flagsRead < data.flags.size()) LoadNodeAnimations(data.flags[flagsRead++]);
        const bool reached = player && player->NodeScores.count(node.name);
        if (!reached) {
            // Unreached named nodes queue in file order for PopNextNodeName and get no entity.
            if (!node.name.empty()) unreached.push_back(node.name);
            continue;
        }
        if (!NodeIsSound(node)) continue;
        auto* levelNode = SpawnChild<LevelNode>(node);
        // Map-file coordinates are shifted by (-1200, -900) into the map's own space.
        levelNode->SetPosXY(node.x - 1200.0f, node.y - 900.0f);
        // operator[] gives a default record to a description no flag names.
        const NodeAnimationRecord& record = records[node.description];
        levelNode->SetLevelInfo(record.staffStaying, record.bannerStaying, record.stayingDx, record.stayingDy);
        nodes.push_back(levelNode);
    }
    while (flagsRead < data.flags.size()) LoadNodeAnimations(data.flags[flagsRead++]);
}

void GlobalMapScreen::LoadNodeAnimations(const GlobalMapData::FlagRecord& flag) {
    records[flag.name] = NodeAnimationRecord::FromAttributes(flag.attributes);
}

void GlobalMapScreen::StartNewestNode() {
    LevelNode* newest = GetNewestNode();
    Player* player = Active();
    if (!newest || !player) return;
    const auto score = player->NodeScores.find(newest->GetNodeName());
    // Only an unplayed newest node (score 0 or none) gets its flag hidden, the star and the pan.
    if (score != player->NodeScores.end() && score->second != 0) return;
    newest->SetFlagVisible(false);
    if (player->LastSolvedNode.empty()) {
        // No flight to show: the view opens on the place to play next, not on
        // whatever corner of the map the last view left.
        CentreOnNode(newest->GetNodeName());
        // The star shows only when the map has more than one node.
        if (nodes.size() > 1) newest->ShowStar(true);
        return;
    }
    LevelNode* solved = FindNodeByName(player->LastSolvedNode);
    if (!solved) {
        HtmlLog::Instance()->Warning("Global map: the last solved node \"" + HtmlLog::Shown(player->LastSolvedNode) +
                                     "\" is not on the map; no flag flies");
        newest->ShowStar(true);
        return;
    }
    CentreOnNode(solved->GetNodeName());
    solved->SetFlagVisible(false);
    PlaceBanner(solved);
    auto* pan = SpawnChild<CAnimationEffector>();
    pan->SetName("GlobalMapPan");
    const float toX = 400.0f - newest->GetX();
    const float toY = 300.0f - newest->GetY();
    // The view holds on the solved node until kPanStart, then moves to centre the newest by
    // kPanEnd; panning blocks edge detection and clicks until the timer clears it.
    for (const float at : {0.0f, kPanStart}) {
        pan->AddKey(CAnimationEffector::TRACK_X, at, x);
        pan->AddKey(CAnimationEffector::TRACK_Y, at, y);
    }
    pan->AddKey(CAnimationEffector::TRACK_X, kPanEnd, toX);
    pan->AddKey(CAnimationEffector::TRACK_Y, kPanEnd, toY);
    pan->Prepare();
    panning = true;
    timer.Add(
        kPanEnd,
        [this, solved] {
            panning = false;
            ShowStarOnNewest();
            solved->SetFlagVisible(true);
        },
        this);
}

// Goes on with the saved scene the player names; a true result tells the constructor to keep the
// scene path and skip the overview.
bool GlobalMapScreen::HandOverToSceneInProgress() {
    Player* player = Active();
    EntityManager* manager = Manager();
    if (!player || player->PlayFieldPath.empty() || !manager) return false;
    std::string scene = player->PlayFieldPath;
    // A scene the place goes on with is the game's own file: one that cannot
    // be read opens as a level that says so and leaves it named.
    const std::string fault = player->NamesSavedState() ? StateFileFault(scene) : std::string();
    if (!fault.empty()) {
        // Never an empty level whose clock runs: the node's own scene starts
        // afresh with the player's time and cigars.
        const LevelNode* node = FindNodeByName(player->CurrentNode);
        HtmlLog::Instance()->Warning("Global map: the saved level \"" + HtmlLog::Shown(scene) + "\" " + fault + "; " +
                                     (node ? "the scene of \"" + HtmlLog::Shown(node->GetNodeName()) +
                                                 "\" starts afresh with the map's time and cigars"
                                           : std::string("the map opens")));
        player->PlayFieldPath.clear();
        // Without the player's current node on the map, the scene path is already cleared and the
        // map opens as usual.
        if (!node) return false;
        scene = node->GetLevel();
        // As a click on the node starts it: what the scene gives (its cigar,
        // its time) is counted once.
        GiveLevelStart(*player);
    }
    HtmlLog::Instance()->Info(std::string("Global map: ") + (fault.empty() ? "resuming " : "starting ") + HtmlLog::Shown(scene));
    auto* level = manager->OpenScreen<LevelScreen>(scene, GetName());
    // The level opens invisible, the map is closed and destroyed, then the level shows at 0.2
    // opacity on layer 2 and the map is killed.
    level->SetOpacity(0.0f);
    CloseAndDestroy();
    level->SetLayer(2.0f);
    level->SetOpacity(0.2f);
    level->Open();
    Kill();
    return true;
}

// Returns why a saved scene cannot be resumed, or an empty string when it can; the first fault
// found wins.
std::string GlobalMapScreen::StateFileFault(const std::string& path) {
    XMLDocument state("scene");
    if (!state.Load(path)) return "cannot be read (" + HtmlLog::Shown(state.GetLastError()) + ")";
    if (state.GetRoot()->GetName() != "scene") return "is not a scene";
    std::set<int> units;
    for (const auto& child : state.GetRoot()->GetChildren()) {
        if (!child || child->GetName() != "unit") continue;
        if (const auto id = child->FindChild("id")) units.insert(StringToInt(id->GetValue()));
    }
    // An object with no id, or whose id is no unit's, fails the file.
    for (const auto& child : state.GetRoot()->GetChildren()) {
        if (!child || child->GetName() != "object") continue;
        const auto name = child->FindChild("name");
        const auto id = child->FindChild("id");
        const std::string objectName = name ? name->GetValue() : std::string();
        // An object without its picture could never be clicked.
        if (!id || !units.count(StringToInt(id->GetValue())))
            return "has the object \"" + HtmlLog::Shown(objectName) + "\" of the unit \"" +
                   HtmlLog::Shown(id ? id->GetValue() : std::string()) + "\", which the file does not have";
    }
    // A task with nothing to find, or whose object is not in the scene, could
    // never be done (the game's own "Dummy" task names none).
    const std::vector<StuckTask> stuck = PlayFieldLoader(*state.GetRoot(), path).StuckTasks();
    // A state with no task is one the game writes only when a lone "Dummy"
    // task is left, and says so: the level resumed from it is won as it
    // opens. Any other is refused, never won.
    if (!stuck.empty() && stuck.front().noTask) return "has no task to find";
    if (!stuck.empty())
        return "has the task \"" + HtmlLog::Shown(stuck.front().task) + "\" " +
               (stuck.front().noItem ? std::string("with no object to find")
                                     : "with the object \"" + HtmlLog::Shown(stuck.front().item) +
                                           "\", which the scene does not have");
    return std::string();
}

void GlobalMapScreen::MakePrompt() {
    EntityManager* manager = Manager();
    if (!manager) return;
    prompt = manager->Spawn<TextEntity>("", nullptr);
    bool found = false;
    prompt->SetText(Services::Text(engine, "CLICK_TO_CONTINUE", &found));
    if (!found) HtmlLog::Instance()->Error("Global map: the text table lacks \"CLICK_TO_CONTINUE\"");
    prompt->SetFont(FontRegistry::GetFont("Default14"));
    prompt->SetLayer(100.0f);
    prompt->SetDepth(150.0f);
    prompt->SetPosXY(400.0f, 720.0f);
    // Kept so GetPrompt and KillOrphans give null or skip once the prompt is gone.
    promptAlive = prompt->GetLifeToken();
}

// The prompt slides from its place (y 720 as MakePrompt sets it) to 580 in 0.6 s, then pulses its
// scale between 1 and 1.3 from 1 s to 2.2 s.
void GlobalMapScreen::StartAnimation() {
    TextEntity* text = GetPrompt();
    if (!text) return;
    auto* slide = text->SpawnChild<CAnimationEffector>();
    slide->AddKey(CAnimationEffector::TRACK_Y, 0.0f, text->GetY());
    slide->AddKey(CAnimationEffector::TRACK_Y, 0.6f, 580.0f);
    const float pulse[][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.3f, 1.3f}, {1.6f, 1.0f}, {1.9f, 1.3f}, {2.2f, 1.0f}};
    for (const auto& key : pulse) slide->AddKey(CAnimationEffector::TRACK_SCALE, key[0], key[1]);
    slide->Prepare();
}

TextEntity* GlobalMapScreen::GetPrompt() const { return promptAlive.expired() ? nullptr : prompt; }

CSpriteEntity* GlobalMapScreen::GetScrollCursor() const {
    return scrollCursorAlive.expired() ? nullptr : scrollCursor;
}

// ---- nodes

void GlobalMapScreen::HideAllNodes() {
    for (LevelNode* node : nodes) node->Hide();
}

void GlobalMapScreen::ShowAllNodes() {
    for (LevelNode* node : nodes) node->Show();
}

LevelNode* GlobalMapScreen::FindNodeByName(const std::string& nodeName) const {
    for (LevelNode* node : nodes)
        if (node->GetNodeName() == nodeName) return node;
    return nullptr;
}

void GlobalMapScreen::CentreOnNode(const std::string& nodeName) {
    if (LevelNode* node = FindNodeByName(nodeName)) SetPosXY(400.0f - node->GetX(), 300.0f - node->GetY());
}

void GlobalMapScreen::ShowStarOnNewest() {
    if (LevelNode* newest = GetNewestNode()) newest->ShowStar(true);
}

std::string GlobalMapScreen::PopNextNodeName() {
    // Gives unreached names front first, or an empty string when none are left.
    if (unreached.empty()) return std::string();
    const std::string next = unreached.front();
    unreached.erase(unreached.begin());
    return next;
}

// The node of lowest depth wins: depths 5 and 2 give the one at 2, and among equal lowest depths
// the later in the list.
LevelNode* GlobalMapScreen::PickHovered(const std::vector<LevelNode*>& underMouse) {
    std::vector<LevelNode*> sorted = underMouse;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LevelNode* a, const LevelNode* b) { return a->GetDepth() > b->GetDepth(); });
    return sorted.empty() ? nullptr : sorted.back();
}

void GlobalMapScreen::SetMapScale(float s) {
    // The picture follows the scale: (-800, -600) times it.
    SetScale(s);
    picture->SetPosXY(-800.0f * s, -600.0f * s);
}

void GlobalMapScreen::SetEngineCursor(bool on) {
    if (engine) engine->SetDrawCursor(on);
}

// ---- starting a level

void GlobalMapScreen::CreateLevelScreen(const std::string& scene, int nodeScore) {
    // Called by StartLevel's timer after kFlightTime; levelPending lets Update hand over once the
    // map has faded, and a set chosen node keeps the overview zoom from snapping back to 1.
    pendingScene = scene;
    pendingScore = nodeScore;
    levelPending = true;
    LevelScreen::SetActivePlayerScoreNode(nodeScore);
    chosen = GetNewestNode();
}

void GlobalMapScreen::GiveLevelStart(Player& player) const {
    // Only values the map file gave replace the player's.
    if (hasLevelTime) player.Time = levelTime;
    if (hasCigarCount) player.CigarCount = cigarCount;
}

LevelNode* GlobalMapScreen::PlaceToStart(LevelNode* clicked) const {
    const Player* player = Active();
    // With a scene in progress the player's current node starts, whichever was clicked, unless
    // that node is not on the map.
    LevelNode* named = player && !player->PlayFieldPath.empty() ? FindNodeByName(player->CurrentNode) : nullptr;
    return named ? named : clicked;
}

void GlobalMapScreen::StartLevel(LevelNode* node) {
    if (!node) return;
    Services::PlaySound(engine, "OnFlyingIn");
    // No Esc question while the view zooms into the level (also after "yes"
    // to a solved node's question).
    shortcuts.clear();
    chosen = node;
    std::string scene = chosen->GetLevel();
    int nodeScore = 0;
    if (Player* player = Active()) {
        player->CurrentNode = chosen->GetNodeName();
        if (player->PlayFieldPath.empty()) {
            GiveLevelStart(*player);
        } else {
            // The scene in progress opens again, as Continue hands it over:
            // with the scores, time and cigars won before it, which nothing
            // here replaces (a quit during the zoom included).
            scene = player->PlayFieldPath;
            nodeScore = player->ScoreNode;
        }
        // Choosing an unplayed node stops edge scrolling and clicks; operator[] also enters an
        // absent node with score 0.
        if (player->NodeScores[chosen->GetNodeName()] == 0) clicksAllowed = false;
    }
    // The flight centres the node at scale 3: a node at (-100, -50) gives the target (700, 450).
    targetX = 400.0f - 3.0f * chosen->GetX();
    targetY = 300.0f - 3.0f * chosen->GetY();
    targetScale = 3.0f;
    moveSpeed = std::hypot(targetX - x, targetY - y) / kFlightTime;
    scaleRate = (targetScale - GetAbsoluteScale()) / kFlightTime;
    // The map starts closing after 0.3 s; the level is marked pending when the flight ends, with
    // scene and score captured by value.
    timer.Add(0.3f, [this] { Close(); }, this);
    timer.Add(kFlightTime, [this, scene, nodeScore] { CreateLevelScreen(scene, nodeScore); }, this);
}

void GlobalMapScreen::HandOverToLevel() {
    EntityManager* manager = Manager();
    // Cleared first so the hand-over happens once, even without a manager.
    levelPending = false;
    if (!manager) return;
    auto* level = manager->OpenScreen<LevelScreen>(pendingScene, kMapFile);
    // A new level starts its scores afresh; the node score is the map's.
    LevelScreen::SetActivePlayerScoreNode(pendingScore);
    level->SetLayer(2.0f);
    level->SetOpacity(0.0f);
    level->Open();
    Kill();
}

// ---- focus, buttons and answers

void GlobalMapScreen::GotFocus() {
    // Resumes the nodes and the map, and reopens the map when IsHiddenInChain says so.
    CScreenEntity::GotFocus();
    for (LevelNode* node : nodes) node->Resume();
    lostFocus = false;
    if (IsHiddenInChain()) Open();
    Resume();
}

void GlobalMapScreen::LostFocus() {
    CScreenEntity::LostFocus();
    // The engine cursor comes back unless a node is chosen, and the scroll arrow hides; the map
    // pauses unless it is closing to be destroyed.
    if (!chosen) SetEngineCursor(true);
    if (CSpriteEntity* cursor = GetScrollCursor()) cursor->Hide();
    lostFocus = true;
    HtmlLog::Instance()->Info("Global map lost focus");
    if (!(closing && destroyOnClose)) Pause();
}

void GlobalMapScreen::OnButtonPress(const std::string& message) {
    Services::PlaySound(engine, "OnButtonPress");
    // The sound plays for any button; only "Exit", which the Escape shortcut names, asks the quit
    // question.
    if (message != "Exit") return;
    EntityManager* manager = Manager();
    if (!manager) return;
    auto* question = manager->OpenScreen<Dialog>("EXIT_TO_MENU", kYesNoFile, this);
    question->SetLayer(kQuestionLayer);
    question->SetDepth(kQuestionDepth);
    question->SetText("Q_QUIT");
}

void GlobalMapScreen::OnButtonOver(const std::string&) { Services::PlaySound(engine, "MouseOver"); }

void GlobalMapScreen::OnAnswer(const std::string& question, bool yes) {
    // Only a yes does anything.
    if (!yes) return;
    if (question == "EXIT_TO_MENU") {
        // Quitting kills the prompt, which the map does not hold as a child, and clears both
        // timers so no pending reveal, pan or level start runs.
        if (TextEntity* text = GetPrompt()) text->Kill();
        prompt = nullptr;
        PlayerManager* players = PlayerManager::Instance();
        players->Timer->Clear();
        timer.Clear();
        players->KillEntities();
        if (EntityManager* manager = Manager()) manager->OpenScreen<CMenuScreen>("MenuScreen");
        CloseAndDestroy();
        Resume();
    } else if (question == "START_LEVEL") {
        // questionNode is the node ClickNode asked about.
        StartLevel(questionNode);
    }
}

}  // namespace ZOLTFramework
