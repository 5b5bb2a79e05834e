// Nothing is won from nothing. In a data folder beside this program whose
// scenes are links to the bundled ones, one scene at a time is broken (cut
// short, removed, not XML, nested too deep, no task), or a saved level loses
// its tasks. A new player reaches it the way the story does: the first place's
// node, the scene after the won study (or its replay), the last place's node,
// Continue. A broken scene opens a window that says the place could not be
// loaded; a task-less state is refused with a Warning row and the place starts
// afresh. Then the game ends by the window's close over it, or the window is
// answered (back on the map: the place clicked, or clicked and the game ended
// during the zoom, or Esc to the menu) and the game ends and is continued.
// Either way no node score, no medal, no solved node, no next node, no ending;
// the profile names what it named, after the study with its node score, time
// and cigars; mended, the place clicked goes on from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "engine/XMLDocument.h"
#include "entities/screens/Dialog.h"
#include "minigames/MiniGameScreen.h"
#include "platform/hge.h"
#include "profiles/Player.h"
#include "screens/GlobalMapData.h"
#include "screens/GlobalMapScreen.h"
#include "screens/LevelNode.h"
#include "screens/LevelCompleteScreen.h"
#include "screens/LevelScreen.h"
#include "support/TestFiles.h"
#include "support/app/GameScenario.h"
#include "support/runtime/DialogMessage.h"
#include "support/scene/MiniGameSolver.h"

namespace {

namespace fs = std::filesystem;
using ZOLTFramework::GlobalMapScreen;

enum class Reach { FirstPlace, AfterTheStudy, LastPlace, SavedLevel };
// What the player does on the map the notice leads back to.
enum class Then { Nothing, ClickPlace, Replay, QuitInZoom, ExitFromMap };

class NothingWon : public GameScenario {
protected:
    NothingWon() {
        onMiniGame = [](LevelScreen*, ZOLTFramework::CScreenEntity* game) {
            auto* screen = dynamic_cast<MiniGameScreen*>(game);
            ASSERT_TRUE(screen && ConfirmMiniGameHelp(screen) && SolveMiniGame(screen) && PressMiniGameOk(screen));
        };
    }

    // Every scene of the folder a link to the bundled one again.
    static void LinkScenes() {
        const fs::path bundled = fs::path(std::getenv("DROVALIN_SOURCE_DIR")) / "data/Scenes";
        for (const auto& entry : fs::directory_iterator(bundled)) {
            const fs::path here = fs::path("data/Scenes") / entry.path().filename();
            fs::remove(here);
            fs::create_symlink(entry.path(), here);
        }
    }

    // Where the player stands before the broken thing opens.
    std::map<std::string, int32_t> scores;
    std::set<uint32_t> medals;
    std::string named;
    int32_t scoreNode = 0, cigars = 0;
    float time = 0.0f;
    void Note() {
        scores = Active()->NodeScores;
        medals = Active()->Medals;
        named = Active()->PlayFieldPath;
        scoreNode = Active()->ScoreNode, time = Active()->Time, cigars = Active()->CigarCount;
    }
};

TEST_F(NothingWon, NothingIsWonFromNothing) {
    LinkScenes();  // whatever a run stopped short left broken
    const GlobalMapData map = GlobalMapData::Read("data/GlobalMapScreen.xml");
    ASSERT_GE(map.nodes.size(), 2u);
    const std::string study = ReadWholeFile("data/Scenes/Study.xml");
    std::string next = XMLDocument::FromFile("data/Scenes/Study.xml").GetRoot()->GetStringAttribute("SceneToLoadOnFinish");
    next = next.substr(next.find_last_of("\\/") + 1);
    const std::string last = map.nodes.back().level.substr(map.nodes.back().level.rfind('/') + 1);
    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "<a>";
    XMLDocument taskless = XMLDocument::FromFile("data/Scenes/" + next);
    auto& parts = taskless.GetRoot()->GetChildren();
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const auto& c) { return c->GetName() == "task"; }), parts.end());
    // Without its title, it takes 100 s off the clock as it opens.
    auto& heading = taskless.GetRoot()->GetAttributes();
    heading.erase(std::remove_if(heading.begin(), heading.end(), [](const auto& a) { return a->GetName() == "SceneName"; }),
                  heading.end());
    const auto opening = taskless.GetRoot()->CreateChild("task_condition")->CreateChild("action");
    opening->AddAttribute("type", "AddTime"), opening->AddAttribute("name", "-100");
    const struct {
        const char* what;
        std::string scene, bytes;  // "-": the file is missing
        Reach reach;
        Then then = Then::Nothing;
    } rows[] = {
        {"first scene unreadable", "Study.xml", study.substr(0, study.size() / 2), Reach::FirstPlace},
        {"first scene missing", "Study.xml", "-", Reach::FirstPlace},
        {"a place's second scene unreadable", next, "not XML at all", Reach::AfterTheStudy},
        {"then a click on that place", next, "not XML", Reach::AfterTheStudy, Then::ClickPlace},
        {"then the replay of the solved place", next, "not XML", Reach::AfterTheStudy, Then::Replay},
        {"then a quit during the zoom", next, "not XML", Reach::AfterTheStudy, Then::QuitInZoom},
        {"then Exit from the map", next, "not XML", Reach::AfterTheStudy, Then::ExitFromMap},
        {"a readable second scene with no task", next, taskless.ToText(), Reach::AfterTheStudy},
        {"the last place unreadable", last, "<scene>" + deep, Reach::LastPlace},
        {"a saved level without tasks", "", "", Reach::SavedLevel},
    };
    const std::string stateFile = Storage() + "data/Map/1.xml_playfield.xml";
    for (const auto& row : rows) {
        for (const bool close : {true, false}) {
            if (close && row.then != Then::Nothing) continue;
            SCOPED_TRACE(std::string(row.what) + (close ? ", the window's close" : ", Continue"));
            app.reset();
            fs::remove_all(Storage());
            LinkScenes();
            if (!row.scene.empty()) {
                fs::remove("data/Scenes/" + row.scene);
                if (row.bytes != "-") WriteWholeFile("data/Scenes/" + row.scene, row.bytes);
            }
            Start();
            EnterName("Marlowe");
            NewGame(true);
            GlobalMapScreen* shown = IntroAndOverview(false);
            ASSERT_NE(shown, nullptr);
            std::string node = GlobalMapScreen::kStartNode;
            if (row.reach == Reach::LastPlace || row.then == Then::Replay) {
                // Every place solved but the last; for the replay, the first solved and the second open.
                for (const auto& n : map.nodes) Active()->NodeScores[n.name] = 1000;
                if (row.reach == Reach::LastPlace) node = map.nodes.back().name;
                Active()->NodeScores[node] = 0;
                if (row.then == Then::Replay) Active()->NodeScores = {{node, 1000}, {map.nodes[1].name, 0}};
                MapToMenu(shown);
                Continue();
                shown = WaitForMap();
                ASSERT_NE(shown, nullptr);
            }
            Note();
            ClickNode(shown, node);
            if (row.reach == Reach::AfterTheStudy) {
                LevelScreen* level = WaitForLevel("Study.xml", 15.0f);
                ASSERT_NE(level, nullptr);
                FindEverything(level);
                LevelCompleteScreen* won = WaitForScoreWindow();
                Note();  // what the study won, before the scene after it opens
                CloseScoreWindow(won, false);
                ASSERT_TRUE(RunUntil([&] { return Active()->PlayFieldPath.find(next) != std::string::npos; }, 5.0f));
                named = Active()->PlayFieldPath, medals = Active()->Medals;
            }
            if (row.reach == Reach::SavedLevel) {
                LevelScreen* level = WaitForLevel("Study.xml", 15.0f);
                ASSERT_NE(level, nullptr);
                Settle(level);
                EndAndRestart(false);
                XMLDocument state = XMLDocument::FromFile(stateFile);
                auto& children = state.GetRoot()->GetChildren();
                children.erase(std::remove_if(children.begin(), children.end(),
                                              [](const auto& c) { return c->GetName() == "task"; }),
                               children.end());
                WriteWholeFile(stateFile, state.ToText());
                Note();
                Continue();
                // Refused: the study afresh, with its clues, never won.
                level = WaitForLevel("data/Scenes/Study.xml");
                ASSERT_NE(level, nullptr);
                const std::vector<std::string> logged = ProblemRows();
                ASSERT_EQ(logged.size(), 1u);
                EXPECT_NE(logged[0].find("has no task to find"), std::string::npos) << logged[0];
                Settle(level);
                EXPECT_FALSE(level->IsSceneFinished());
            } else {
                ASSERT_TRUE(RunUntil([&] { return Top() && Top()->GetName() == "SceneUnread"; }, 5.0f))
                    << "the window that says the place could not be loaded";
                EXPECT_TRUE(ShowsMessage(TopAs<Dialog>(), "SCENE_NOT_LOADED"));
                if (!close) {
                    Press(HGEK_ENTER);
                    GlobalMapScreen* back = WaitForMap();
                    ASSERT_NE(back, nullptr) << "back on the map";
                    // With the place it could not open in view.
                    const ZOLTFramework::LevelNode* place = back->FindNodeByName(node);
                    ASSERT_NE(place, nullptr);
                    EXPECT_TRUE(row.then == Then::Replay || place == back->GetNewestNode());
                    EXPECT_TRUE(place->GetAbsoluteX() > 0.0f && place->GetAbsoluteX() < 800.0f &&
                                place->GetAbsoluteY() > 0.0f && place->GetAbsoluteY() < 600.0f)
                        << place->GetAbsoluteX() << ", " << place->GetAbsoluteY();
                    if (row.then == Then::ExitFromMap) MapToMenu(back);
                    if (row.then != Then::Nothing && row.then != Then::ExitFromMap) ClickNode(back, node);
                    // The place goes on with the named scene, which says so again.
                    if (row.then == Then::ClickPlace || row.then == Then::Replay) {
                        ASSERT_TRUE(RunUntil([&] { return Top() && Top()->GetName() == "SceneUnread"; }, 5.0f));
                        Press(HGEK_ENTER);
                        ASSERT_NE(WaitForMap(), nullptr);
                    }
                }
            }
            EndAndRestart(false);
            EXPECT_EQ(Active()->NodeScores, scores) << "no node score, no next node";
            EXPECT_EQ(Active()->Medals, medals);
            EXPECT_TRUE(Active()->LastSolvedNode.empty());
            EXPECT_FALSE(Active()->EndingPending);
            EXPECT_EQ(Active()->PlayFieldPath, named) << "named as before";
            EXPECT_TRUE(row.reach != Reach::AfterTheStudy || (Active()->ScoreNode == scoreNode && Active()->CigarCount == cigars &&
                                                              std::fabs(Active()->Time - time) < 0.01f))
                << "the won study's node score, time and cigars: " << Active()->ScoreNode << ", " << Active()->Time << ", "
                << Active()->CigarCount;
            if (close) continue;
            // Continue: the named scene says so again, or the map (the study
            // left afresh resumes, unwon).
            Continue();
            if (row.reach == Reach::AfterTheStudy) {
                EXPECT_TRUE(RunUntil([&] { return Top() && Top()->GetName() == "SceneUnread"; }, 5.0f));
                if (row.then != Then::ClickPlace) continue;
                // Mended, the place goes on from the named scene with what was won before it.
                LinkScenes();
                Press(HGEK_ENTER);
                ClickNode(WaitForMap(), node);
                Wait(1.0f);  // the zoom into it, the level left before gone
                FindEverything(WaitForLevel(next, 15.0f));
                ASSERT_NE(WaitForScoreWindow(), nullptr);
                EXPECT_EQ(Active()->NodeScores[node], 50940) << "as the straight play";
            } else if (row.reach == Reach::SavedLevel) {
                LevelScreen* level = WaitForLevel("_playfield.xml");
                ASSERT_NE(level, nullptr);
                Settle(level);
                EXPECT_FALSE(level->IsSceneFinished());
            } else {
                EXPECT_NE(WaitForMap(), nullptr);
            }
        }
    }
    app.reset();
    LinkScenes();
}

}  // namespace
