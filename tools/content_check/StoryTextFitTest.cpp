// Every text of the level screen, of the mini-game screens and of the score
// window fits its place, in both text tables, with the game's own fonts
// (headless game): each story scene opened on the real level screen, the panel
// slid in; each mini-game of the story opened on its own screen; the score
// window counted up to large scores. Every shown text lies on the screen,
// the panel's texts (time, clues left, clue rows, button captions) inside the
// panel, a button's caption inside its button, and no two texts on one row run
// into each other. Every text box lies in the picture drawn under it (help
// window, dialogs, the comic pages' bubbles on both sides), and no window the
// menu opens covers its greeting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ContentPicture.h"
#include "StoryScenes.h"
#include "app/GameApp.h"
#include "entities/screens/Dialog.h"
#include "entities/screens/OKScreen.h"
#include "entities/widgets/ButtonExEntity.h"
#include "entities/widgets/CWindowEntity.h"
#include "engine/StringManager.h"
#include "entities/core/EntityManager.h"
#include "entities/core/SpriteExEntity.h"
#include "entities/widgets/TextEntity.h"
#include "entities/widgets/CButtonEntity.h"
#include "graphics/FontRegistry.h"
#include "graphics/hgeFont.h"
#include "graphics/hgeSprite.h"
#include "minigames/MiniGameScreen.h"
#include "minigames/OpenMiniGame.h"
#include "platform/FrameDriver.h"
#include "profiles/Player.h"
#include "profiles/PlayerManager.h"
#include "screens/GlobalMapScreen.h"
#include "screens/IntroScreen.h"
#include "screens/LevelNode.h"
#include "screens/LevelCompleteScreen.h"
#include "screens/LevelScreen.h"
#include "screens/CMenuScreen.h"
#include "screens/ComicScreen.h"
#include "screens/HelpScreen.h"
#include "support/TempDir.h"
#include "support/engine/RecordedQuads.h"
#include "support/runtime/WrappedText.h"

using ZOLTFramework::CEntity;
using ZOLTFramework::GameApp;
using ZOLTFramework::GlobalMapScreen;
using ZOLTFramework::LevelNode;

namespace {

const float kPanelWidth = 180.0f;

// Where a text is drawn along its line: its width about its anchor (by its
// alignment), at the anchor's height.
struct Line {
    float x1, x2, y;
    // On one row (anchors less than a line apart) and overlapping along it.
    bool Meets(const Line& b) const { return std::fabs(y - b.y) < 10.0f && x1 < b.x2 - 1 && b.x1 < x2 - 1; }
};

std::ostream& operator<<(std::ostream& os, const Line& b) {
    return os << "(" << b.x1 << " to " << b.x2 << " at " << b.y << ")";
}

// A text in a box is drawn across the box, which starts at its anchor.
Line LineOf(TextEntity* text) {
    const float w = text->GetTextWidth();
    const float x = text->GetAbsoluteX();
    const int align = text->GetAlignment() & HGETEXT_HORZMASK;
    const bool boxed = text->GetBoxWidth() != -1.0f && text->GetBoxHeight() != -1.0f;
    const float left = boxed || align == HGETEXT_LEFT ? x : align == HGETEXT_RIGHT ? x - w : x - w * 0.5f;
    return {left, left + w, text->GetAbsoluteY()};
}

// The line's cell: its width and the font's height about its middle.
struct Cell {
    float x1, y1, x2, y2;
    bool Meets(const Cell& b) const { return x1 < b.x2 && b.x1 < x2 && y1 < b.y2 && b.y1 < y2; }
    bool OnScreen() const { return x1 >= 0 && x2 <= 800 && y1 >= 0 && y2 <= 600; }
};

std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
}

Cell CellOf(TextEntity* text) {
    const Line line = LineOf(text);
    const float half = text->GetFont()->GetHeight() * text->GetAbsoluteScaleY() * text->GetTextScale() * 0.5f;
    return {line.x1, line.y - half, line.x2, line.y + half};
}

// Where a place's picture lies on the screen.
Cell VignetteOf(const LevelNode* node) {
    const hgeSprite* picture = node->GetSprite();
    const float left = node->GetAbsoluteX() - picture->GetHotSpotX();
    const float top = node->GetAbsoluteY() - picture->GetHotSpotY();
    return {left, top, left + picture->GetWidth(), top + picture->GetHeight()};
}

// A picture as one upright quad drew it (mirrored or not): its alpha at a
// screen point, read from its texture through the quad's corners; 0 off it.
struct DrawnPicture {
    DrawnPicture(HGE* hge, const hgeQuad& drawn) : quad(drawn), texels(contenttest::Texels::Of(hge, drawn.tex)) {}
    int Alpha(float x, float y) const {
        const hgeVertex &a = quad.v[0], &b = quad.v[2];
        if (!texels.Ok() || x < a.x || x >= b.x || y < a.y || y >= b.y) return 0;
        const float u = a.tx + (x - a.x) / (b.x - a.x) * (b.tx - a.tx);
        const float v = a.ty + (y - a.y) / (b.y - a.y) * (b.ty - a.ty);
        return texels.A(std::clamp(int(u * texels.w), 0, texels.w - 1), std::clamp(int(v * texels.h), 0, texels.h - 1));
    }
    bool Mirrored() const { return quad.v[0].tx > quad.v[2].tx; }
    hgeQuad quad;
    contenttest::Texels texels;
};

class StoryTextFit : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<GameApp>();
        ASSERT_TRUE(app->Init());
        FrameDriver::RunFrames(2);
        PlayerManager* players = PlayerManager::Instance();
        ASSERT_TRUE(players->AddPlayer("Bartholomew Kent"));
        players->SetActivePlayer("Bartholomew Kent");
    }
    void TearDown() override {
        PlayerManager::Instance()->RemovePlayer("Bartholomew Kent");
        app.reset();
    }

    // The shown texts below an entity, with where they are drawn.
    static void Collect(const CEntity* e, std::vector<std::pair<TextEntity*, Line>>& out) {
        for (const CEntity* child : e->GetChildren()) Collect(child, out);
        auto* text = dynamic_cast<TextEntity*>(const_cast<CEntity*>(e));
        if (text && !text->GetTextRef().empty() && !text->IsHiddenInChain() && text->GetFont())
            out.emplace_back(text, LineOf(text));
    }
    static std::vector<std::pair<TextEntity*, Line>> TextsOf(const CEntity* screen) {
        std::vector<std::pair<TextEntity*, Line>> texts;
        Collect(screen, texts);
        return texts;
    }

    // Takes a screen away again.
    void Close(CEntity* screen) {
        screen->Kill();
        app->GetEntityManager()->RemoveScreen(screen);
        FrameDriver::RunFrames(3);
    }

    // Every text on the screen, a button's caption inside its button, and no
    // two on one row running into each other; how many were measured.
    static int CheckTexts(const std::vector<std::pair<TextEntity*, Line>>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto& [text, line] = texts[i];
            const std::string what = "\"" + text->GetTextRef() + "\"";
            EXPECT_TRUE(line.x1 >= 0 && line.x2 <= 800 && line.y >= 0 && line.y <= 600) << what << " " << line;
            if (auto* button = dynamic_cast<const ZOLTFramework::CButtonEntity*>(text->GetParent())) {
                const hgeRect& r = button->GetRect();
                EXPECT_GE(line.x1, r.x1) << what << " is wider than its button " << line;
                EXPECT_LE(line.x2, r.x2) << what << " is wider than its button " << line;
            }
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(line.Meets(texts[j].second))
                    << what << " " << line << " runs into \"" << texts[j].first->GetTextRef() << "\" " << texts[j].second;
        }
        return int(texts.size());
    }

    ScopedEnv headlessEnv{"DROVALIN_HEADLESS", "1"};
    ScopedEnv stepEnv{"DROVALIN_DT", "0.05"};
    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
    std::unique_ptr<GameApp> app;
};

TEST_F(StoryTextFit, EveryPanelTextFitsThePanelInBothTables) {
    int measured = 0;
    for (const char* table : {"data\\Text\\Czech.txt", "data\\Text\\English.txt"}) {
        app->GetStringManager()->Load(table);
        for (const std::string& scene : contenttest::StoryScenes()) {
            SCOPED_TRACE(scene + " in " + table);
            EntityManager& manager = *app->GetEntityManager();
            auto* level = manager.OpenScreen<LevelScreen>(scene, LevelScreen::kReturnScreen);
            const std::weak_ptr<void> alive = level->GetLifeToken();
            level->Open();
            // Whatever opens over the level at its start (a comic, a tutorial,
            // the opening mini-game) is put away. A scene won before its panel
            // is in (no task, an opening "Win") leaves: it fails, named.
            bool won = false;
            for (int i = 0; i < 400 && !won && !level->IsPanelIn(); ++i) {
                FrameDriver::RunFrames(1);
                won = alive.expired() || level->IsSceneFinished() || level->IsClosing();
                CEntity* top = manager.GetTopScreen();
                if (!won && i % 20 == 19 && top && top != level) {
                    top->Kill();
                    manager.RemoveScreen(top);
                }
            }
            if (won) {
                ADD_FAILURE() << scene << ": the scene is won before its panel comes in";
                for (CEntity* screen : std::vector<CEntity*>(manager.GetScreenStack())) Close(screen);
                continue;
            }
            ASSERT_TRUE(level->IsPanelIn());
            const std::vector<std::pair<TextEntity*, Line>> texts = TextsOf(level);
            EXPECT_GE(texts.size(), 6u) << "time, clues left, clue rows and captions";
            measured += CheckTexts(texts);
            for (const auto& [text, line] : texts)
                if (text->GetAbsoluteX() < kPanelWidth) {
                    EXPECT_GE(line.x1, 2.0f) << "\"" << text->GetTextRef() << "\" leaves the panel " << line;
                    EXPECT_LE(line.x2, kPanelWidth - 2.0f) << "\"" << text->GetTextRef() << "\" leaves the panel " << line;
                }
            Close(level);
        }
    }
    EXPECT_GT(measured, 60);
}

// Answers nobody: the mini-games are only looked at.
struct Silent : ZOLTFramework::CQuestionListener {};

TEST_F(StoryTextFit, EveryMiniGameTextFitsItsScreenInBothTables) {
    int measured = 0;
    Silent silent;
    for (const char* table : {"data\\Text\\Czech.txt", "data\\Text\\English.txt"}) {
        app->GetStringManager()->Load(table);
        for (const char* game : {"data/MiniGames/1.1.xml", "data/MiniGames/15.2.xml", "data/MiniGames/2.2.xml",
                                 "data/MiniGames/5.2.xml", "data/MiniGames/4.1.xml", "data/MiniGames/6.2.xml"}) {
            SCOPED_TRACE(std::string(game) + " in " + table);
            MiniGameScreen* screen = OpenMiniGame(game, &silent);
            ASSERT_NE(screen, nullptr);
            FrameDriver::RunFrames(30);
            const std::vector<std::pair<TextEntity*, Line>> texts = TextsOf(screen);
            EXPECT_GE(texts.size(), 2u) << "the button captions";
            measured += CheckTexts(texts);
            Close(screen);
        }
    }
    EXPECT_GT(measured, 20);
}

TEST_F(StoryTextFit, EveryScoreRowFitsTheScoreWindowInBothTables) {
    const uint32_t scores[6] = {48000, 12500, 15000, 9000, 75500, 1234567};
    for (const char* table : {"data\\Text\\Czech.txt", "data\\Text\\English.txt"}) {
        SCOPED_TRACE(table);
        app->GetStringManager()->Load(table);
        auto* window = app->GetEntityManager()->OpenScreen<LevelCompleteScreen>("", scores);
        FrameDriver::RunFrames(120);  // every row shown and counted up
        const std::vector<std::pair<TextEntity*, Line>> texts = TextsOf(window);
        EXPECT_GE(texts.size(), 12u) << "six captions and six scores";
        CheckTexts(texts);
        Close(window);
    }
}

// The intro and the map: the crawl's lines inside its box and the box on the
// screen, "Skip" on its button, the overview's prompt on the screen at the
// height of its pulse, the tutorial's and the map's questions inside their
// text boxes above the buttons, every place's caption under its picture and
// clear of the other places, and whenever the view rests on a place (after a
// pan, or as the map opens on it) its caption and that of the place before it
// whole on the screen.
TEST_F(StoryTextFit, EveryMapAndIntroTextFitsInBothTables) {
    EntityManager& manager = *app->GetEntityManager();
    Player* player = PlayerManager::Instance()->GetActivePlayer();
    ASSERT_NE(player, nullptr);
    int measured = 0;
    for (const char* table : {"data\\Text\\Czech.txt", "data\\Text\\English.txt"}) {
        SCOPED_TRACE(table);
        app->GetStringManager()->Load(table);

        auto* intro = manager.OpenScreen<ZOLTFramework::IntroScreen>();
        FrameDriver::RunFrames(10);
        const std::vector<std::pair<TextEntity*, Line>> texts = TextsOf(intro);
        EXPECT_EQ(texts.size(), 2u) << "the crawl and the skip button's caption";
        measured += CheckTexts(texts);
        TextEntity* crawl = intro->GetCaption();
        const WrappedText story = WrapAsDrawn(*crawl->GetFont(), crawl->GetTextRef(), crawl->GetBoxWidth());
        EXPECT_GE(story.lines.size(), 3u);
        EXPECT_LE(story.widest, crawl->GetBoxWidth());
        EXPECT_LE(story.height, crawl->GetBoxHeight()) << story.lines.size() << " lines";
        Close(intro);

        player->NodeScores = {{GlobalMapScreen::kStartNode, 0}};
        player->GameInProgress = false;
        auto* overview = manager.OpenScreen<GlobalMapScreen>(GlobalMapScreen::kMapFile);
        overview->StartAnimation();
        FrameDriver::RunFrames(14);  // slid up
        TextEntity* prompt = overview->GetPrompt();
        ASSERT_NE(prompt, nullptr);
        prompt->SetScale(1.3f);  // the height of its pulse
        EXPECT_TRUE(CellOf(prompt).OnScreen()) << CellOf(prompt);
        ++measured;
        Close(overview);

        const char* const questions[][2] = {{GlobalMapScreen::kTutorialFile, "TUTORIAL_GLOBALMAP"},
                                            {GlobalMapScreen::kYesNoFile, "Q_ALREADY_PASSED"},
                                            {GlobalMapScreen::kYesNoFile, "Q_QUIT"},
                                            {"data/Screens/DialogOk.xml", "SCENE_NOT_LOADED"}};
        for (const auto& q : questions) {
            SCOPED_TRACE(q[1]);
            Dialog* dialog = std::string(q[0]) != GlobalMapScreen::kYesNoFile
                                 ? manager.OpenScreen<OKScreen>(q[1], q[0], nullptr)
                                 : manager.OpenScreen<Dialog>(q[1], q[0], nullptr);
            dialog->SetText(q[1]);
            FrameDriver::RunFrames(10);
            measured += CheckTexts(TextsOf(dialog));
            const char* message = app->GetStringManager()->GetString(q[1]);
            ASSERT_NE(message, nullptr);
            const WrappedText wrapped =
                WrapAsDrawn(*FontRegistry::GetFont("Default14"), message, dialog->GetTextWidth());
            EXPECT_LE(wrapped.widest, dialog->GetTextWidth());
            EXPECT_LE(wrapped.height, dialog->GetTextHeight()) << wrapped.lines.size() << " lines";
            auto* window = dialog->FindChild<ZOLTFramework::CWindowEntity>("Window");
            ASSERT_NE(window, nullptr);
            const float boxBottom = window->GetAbsoluteY() - dialog->GetTextOffsetY() + dialog->GetTextHeight();
            for (CEntity* child : window->GetChildren()) {
                auto* button = dynamic_cast<ButtonExEntity*>(child);
                if (!button) continue;
                EXPECT_LE(boxBottom, button->GetRect().y1) << "the text box reaches the button " << button->GetName();
            }
            Close(dialog);
        }

        player->NodeScores.clear();
        for (const char* node : {"NodeBrannoksHouse", "NodeTownHall", "NodeHarbour", "NodeWarehouse"})
            player->NodeScores[node] = 9000;
        player->GameInProgress = true;
        auto* map = manager.OpenScreen<GlobalMapScreen>(GlobalMapScreen::kMapFile);
        FrameDriver::RunFrames(2);
        const std::vector<LevelNode*>& nodes = map->GetNodes();
        ASSERT_EQ(nodes.size(), 4u);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Cell caption = CellOf(nodes[i]->GetCaption());
            const Cell picture = VignetteOf(nodes[i]);
            const std::string what = nodes[i]->GetNodeName() + " \"" + nodes[i]->GetCaption()->GetTextRef() + "\" ";
            EXPECT_GE((caption.y1 + caption.y2) * 0.5f, picture.y2) << what << "is not under its picture";
            EXPECT_NEAR((caption.x1 + caption.x2) * 0.5f, (picture.x1 + picture.x2) * 0.5f, 1.0f) << what;
            for (size_t j = 0; j < nodes.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(caption.Meets(VignetteOf(nodes[j]))) << what << "covers " << nodes[j]->GetNodeName();
                EXPECT_FALSE(caption.Meets(CellOf(nodes[j]->GetCaption()))) << what << "runs into " << nodes[j]->GetNodeName();
            }
            map->CentreOnNode(nodes[i]->GetNodeName());
            for (size_t j = i ? i - 1 : 0; j <= i; ++j) {
                const Cell shown = CellOf(nodes[j]->GetCaption());
                EXPECT_TRUE(shown.OnScreen()) << nodes[j]->GetNodeName() << " " << shown << " is cut when the view rests on "
                                              << nodes[i]->GetNodeName();
            }
            ++measured;
        }
        Close(map);
    }
    EXPECT_GT(measured, 20);
}

// Where each text box stands in the picture drawn under it: inside its solid
// body from top to bottom, at least 6 px clear of its left and right edges and
// about as far from one as from the other (a box set off to one side leaves the
// other side of its window empty). Rows: the help window, the dialogs, every
// bubble of the comic pages (speakers on the left and on the right). Then no
// window the menu opens over itself (players, options, credits, the mode, the
// continue and the quit questions) draws anything over its greeting.
TEST_F(StoryTextFit, EveryTextBoxSitsInItsPictureAndNoWindowCoversTheGreetingInBothTables) {
    HGE* hge = app->GetHGE();
    EntityManager& manager = *app->GetEntityManager();
    int placed = 0;
    auto expectPlaced = [&](const DrawnPicture& picture, float x1, float y1, float w, float h, const std::string& what) {
        ++placed;
        const float x2 = x1 + w, y2 = y1 + h, midX = (x1 + x2) * 0.5f, midY = (y1 + y2) * 0.5f;
        auto solid = [&](float x, float y) { return picture.Alpha(x, y) >= 250; };
        float left = std::floor(midX), right = left, top = std::floor(midY), bottom = top;
        while (solid(left - 1, midY)) --left;
        while (solid(right, midY)) ++right;
        while (solid(midX, top - 1)) --top;
        while (solid(midX, bottom)) ++bottom;
        EXPECT_TRUE(x1 - left >= 6 && right - x2 >= 6 && std::fabs((x1 - left) - (right - x2)) <= 24 && top <= y1 &&
                    bottom >= y2)
            << what << ": its box " << x1 << ", " << y1 << " to " << x2 << ", " << y2 << " stands " << x1 - left
            << " px from the picture's left edge, " << right - x2 << " from its right, in " << top << " to " << bottom;
    };
    auto pictureOf = [&](CEntity* e) { return DrawnPicture(hge, DrawnBy(hge, e).at(0).quad); };

    Silent silent;
    for (const char* table : {"data\\Text\\Czech.txt", "data\\Text\\English.txt"}) {
        SCOPED_TRACE(table);
        app->GetStringManager()->Load(table);
        auto* help = manager.OpenScreen<HelpScreen>("", &silent);
        help->SetTextKey("HELP_MINIGAME_15_2");
        FrameDriver::RunFrames(30);
        auto* text = help->FindChild<TextEntity>("Text");
        ASSERT_NE(text, nullptr);
        expectPlaced(pictureOf(text->GetParent()), text->GetAbsoluteX(), text->GetAbsoluteY(), text->GetBoxWidth(),
                     text->GetBoxHeight(), "the help window's text");
        Close(help);

        for (const char* file : {"data/Screens/DialogYesNo.xml", "data/Screens/DialogMode.xml", "data/Screens/DialogOk.xml",
                                 "data/Screens/DialogTutorial.xml"}) {
            auto* dialog = manager.OpenScreen<Dialog>("Q_QUIT", file, nullptr);
            FrameDriver::RunFrames(30);
            CEntity* window = dialog->GetWindow();
            expectPlaced(pictureOf(window), window->GetAbsoluteX() - dialog->GetTextOffsetX(),
                         window->GetAbsoluteY() - dialog->GetTextOffsetY(), dialog->GetTextWidth(), dialog->GetTextHeight(),
                         file);
            Close(dialog);
        }

        int sides[2] = {0, 0};
        for (const char* page : {"data/Comics/Comic1.xml", "data/Comics/Comic2.xml", "data/Comics/Comic3.xml",
                                 "data/Comics/ComicSewer.xml"}) {
            auto* comic = new ComicScreen(page);  // it puts itself on the screen stack
            for (CEntity* bubble : comic->GetChildren()) {
                // A bubble holds its line; one the page took away before it showed is left out.
                if (!dynamic_cast<SpriteExEntity*>(bubble) || bubble->IsDead() || bubble->GetChildren().empty()) continue;
                auto* line = dynamic_cast<TextEntity*>(bubble->GetChildren()[0]);
                if (!line) continue;
                bubble->Show();
                bubble->SetScale(1.0f);  // grown, as its effector leaves it
                const DrawnPicture picture = pictureOf(bubble);
                ++sides[picture.Mirrored() ? 1 : 0];
                expectPlaced(picture, line->GetAbsoluteX(), line->GetAbsoluteY(), line->GetBoxWidth(), line->GetBoxHeight(),
                             std::string(page) + " \"" + line->GetTextRef() + "\"");
            }
            Close(comic);
        }
        EXPECT_TRUE(sides[0] >= 4 && sides[1] >= 4) << sides[0] << " bubbles on the left, " << sides[1] << " on the right";

        auto* menu = manager.OpenScreen<ZOLTFramework::CMenuScreen>("MenuScreen");
        FrameDriver::RunFrames(30);
        hgeRect greeting;  // the cells of its letters
        for (const auto& letter : DrawnBy(hge, menu)) {
            greeting.Encapsulate(letter.quad.v[0].x, letter.quad.v[0].y);
            greeting.Encapsulate(letter.quad.v[2].x, letter.quad.v[2].y);
        }
        ASSERT_GT(greeting.x2 - greeting.x1, 100.0f);
        Player* player = PlayerManager::Instance()->GetActivePlayer();
        const std::pair<const char*, bool> openers[] = {{"SelectPlayer", false}, {"Options", false}, {"Credits", false},
                                                        {"Play", false},         {"Play", true},     {"Exit", false}};
        for (const auto& [button, inProgress] : openers) {
            player->GameInProgress = inProgress;
            menu->OnButtonPress(button);
            FrameDriver::RunFrames(30);
            CEntity* window = manager.GetTopScreen();
            ASSERT_NE(window, menu) << button << " opens nothing";
            int covered = 0;
            for (std::vector<CEntity*> open = {window}; !open.empty();) {
                CEntity* e = open.back();
                open.pop_back();
                open.insert(open.end(), e->GetChildren().begin(), e->GetChildren().end());
                if (e->IsHiddenInChain()) continue;
                for (const auto& drawn : DrawnBy(hge, e)) {
                    const DrawnPicture picture(hge, drawn.quad);
                    for (float y = greeting.y1 + 0.5f; y < greeting.y2; ++y)
                        for (float x = greeting.x1 + 0.5f; x < greeting.x2; ++x) covered += picture.Alpha(x, y) >= 64;
                }
            }
            EXPECT_EQ(covered, 0) << button << " covers the greeting (" << greeting.x1 << ", " << greeting.y1 << ")-("
                                  << greeting.x2 << ", " << greeting.y2 << ")";
            if (auto* question = dynamic_cast<Dialog*>(window); question && std::string(button) == "Exit")
                question->OnButtonPress("NO");  // the game hears its quit question answered
            Close(window);
        }
        player->GameInProgress = false;
        Close(menu);
    }
    EXPECT_GE(placed, 2 * 13);
}

}  // namespace
