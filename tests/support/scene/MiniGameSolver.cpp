/*
 * Drives the running game's mini-game screens the way a player would: frames advance through
 * FrameDriver, pointer and key events go in through TestInput, and the solvers read each screen's
 * pieces, slots, plaques or bricks to choose where to click or drag. SolveMiniGame picks a solver
 * by the screen's concrete type. A full play goes WaitForMiniGame, ConfirmMiniGameHelp,
 * SolveMiniGame, then PressMiniGameOk, and PlayMiniGameThrough chains the last three.
 * SkipMiniGame, PutOffMiniGame and PlaceSomeOfTheRack are other endings a test can choose. Every
 * public entry reports trouble as a non-fatal gtest failure and returns false or null, so the
 * caller decides whether to go on.
 */
#include "support/scene/MiniGameSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/XMLDocument.h"
#include "entities/core/CSpriteEntity.h"
#include "entities/core/EntityManager.h"
#include "entities/widgets/CButtonEntity.h"
#include "entities/widgets/CGUIEntity.h"
#include "graphics/hgeSprite.h"
#include "minigames/CBrickEntity.h"
#include "minigames/CBricksField.h"
#include "minigames/MemoryScreen.h"
#include "minigames/Puzzle2tScreen.h"
#include "minigames/PuzzlePiece.h"
#include "minigames/PuzzleScreen.h"
#include "minigames/RepeatScreen.h"
#include "platform/FrameDriver.h"
#include "platform/hge.h"
#include "screens/HelpScreen.h"
#include "support/TestInput.h"

using ZOLTFramework::CButtonEntity;
using ZOLTFramework::CEntity;
using ZOLTFramework::CSpriteEntity;

namespace {

// Null when no engine context is current; the frame runners then fall back to a fixed 1/300 s
// step.
HGE* Hge() {
    ZOLTFramework::EngineContext* context = ZOLTFramework::EngineContext::Current();
    return context ? context->GetHGE() : nullptr;
}

EntityManager* Manager() {
    ZOLTFramework::EngineContext* context = ZOLTFramework::EngineContext::Current();
    return context ? context->GetEntityManager() : nullptr;
}

// Null when there is no context or no manager, so the help-window checks simply read false.
CEntity* TopScreen() {
    EntityManager* manager = Manager();
    return manager ? manager->GetTopScreen() : nullptr;
}

// Pieces are compared by pointer identity, not by name.
bool Contains(const std::vector<PuzzlePiece*>& pieces, const PuzzlePiece* piece) {
    return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}

// The entities of type T below the entity.
template <class T>
std::vector<T*> Subtree(const CEntity* top) {
    std::vector<T*> found;
    // Depth-first with an explicit stack. The start entity itself is never tested, and children
    // come out in stack order, not in tree order.
    std::vector<const CEntity*> pending(1, top);
    while (!pending.empty()) {
        const CEntity* entity = pending.back();
        pending.pop_back();
        for (CEntity* child : entity->GetChildren()) {
            pending.push_back(child);
            if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        }
    }
    return found;
}

// A screen point on an opaque pixel of the piece where `top` answers that
// piece (it is not covered there), searched outwards from its position.
template <class Top>
bool UncoveredPoint(const PuzzlePiece* piece, Top top, float* px, float* py) {
    // Spiral search over radii 0 to 88 px in steps of 2 and 21 angles per ring. A point must pass
    // the piece's own HitTest at the offset, then be answered by `top` as this piece. It fails
    // when no uncovered opaque pixel lies within that disc.
    for (float r = 0.0f; r < 90.0f; r += 2.0f)
        for (float a = 0.0f; a < 6.28f; a += 0.3f) {
            const float dx = r * std::cos(a), dy = r * std::sin(a);
            if (!piece->HitTest(dx, dy)) continue;
            *px = piece->GetAbsoluteX() + dx;
            *py = piece->GetAbsoluteY() + dy;
            // Only a point where the screen answers this very piece counts; a point on the piece
            // but under another one is passed over.
            if (top(*px, *py) == piece) return true;
        }
    return false;
}

bool FreePoint(const PuzzleScreen* screen, const PuzzlePiece* piece, float* px, float* py) {
    return UncoveredPoint(piece, [screen](float x, float y) { return screen->PieceAt(x, y); }, px, py);
}

bool FreePoint(const Puzzle2tScreen* screen, const PuzzlePiece* piece, float* px, float* py) {
    return UncoveredPoint(
        piece,
        [screen](float x, float y) -> const PuzzlePiece* {
            // This screen fills a list of the pieces under the point, and the last entry is taken
            // as the one that answers it.
            std::vector<PuzzlePiece*> under;
            screen->PieceAt(x, y, under);
            return under.empty() ? nullptr : under.back();
        },
        px, py);
}

// The piece stands at its target angle (within a hundredth of a radian).
bool AngleHome(const PuzzlePiece* piece) {
    // The remainder by 2π folds the difference into [-π, π], so a rotation of 6.28 against a
    // target of 0 gives about -0.003 and counts as home.
    const float d = std::remainder(piece->GetRotation() - piece->targetAngle, PuzzlePiece::kTwoPi);
    return std::fabs(d) < 0.01f;
}

// Drags a piece from an uncovered point by the distance to (x, y) in its
// parent's units.
template <class Screen>
bool DragPieceTo(const Screen* screen, const PuzzlePiece* piece, float x, float y) {
    float px = 0.0f, py = 0.0f;
    if (!FreePoint(screen, piece, &px, &py)) return false;
    // Moves the grabbed point by target minus position. So the piece's position, not the grab
    // point, lands on (x, y): a piece at (100, 50) grabbed at (110, 60) and sent to (300, 80) is
    // released at (310, 90).
    MiniGameInput::Drag(px, py, px + x - piece->GetX(), py + y - piece->GetY());
    return true;
}

// Torn pieces: each turned upright with right clicks, then dragged home, or
// offBy pixels beside it.
void SolveDragPuzzle(PuzzleScreen* screen, float offBy) {
    // Counts every drop across all rounds. It turns the offBy direction from one drop to the next,
    // so misplaced pieces do not pile up on one side.
    int drops = 0;
    // Up to 8 passes, for pieces that could not be grabbed or did not settle in an earlier pass.
    for (int round = 0; round < 8 && !screen->GetLoosePieces().empty(); ++round) {
        // Iterates a copy, because placed pieces leave the loose list while the loop runs.
        for (PuzzlePiece* piece : std::vector<PuzzlePiece*>(screen->GetLoosePieces())) {
            // A piece can stop being loose during this pass; it is skipped then.
            if (!Contains(screen->GetLoosePieces(), piece)) continue;
            float px = 0.0f, py = 0.0f;
            // At most 8 right clicks per piece. The loop gives up on the turn when the piece has
            // no uncovered point.
            for (int turn = 0; turn < 8 && !AngleHome(piece); ++turn) {
                if (!FreePoint(screen, piece, &px, &py)) break;
                MiniGameInput::RightClick(px, py);
                MiniGameInput::Run(0.4f);  // a turn takes 0.3 s
            }
            // Drop 0 goes at angle 0, which is offBy px to the right; drop 1 goes at 2.4 rad. With
            // offBy 0 every drop lands on the target itself.
            const float away = 2.4f * float(drops++);
            // A piece still not upright is not dragged; a later round tries it again.
            if (AngleHome(piece))
                DragPieceTo(screen, piece, piece->targetX + offBy * std::cos(away),
                            piece->targetY + offBy * std::sin(away));
        }
    }
}

// Alike pieces clicked one after the other.
void SolvePairs(PuzzleScreen* screen) {
    // Stops as soon as the Ok button shows, or after 8 rounds.
    for (int round = 0; round < 8 && !screen->IsOkShown(); ++round) {
        std::map<std::string, std::vector<PuzzlePiece*>> byPicture;
        // Pieces are grouped by name. Each round clicks only the first two of a group, so groups
        // of four need two rounds.
        for (PuzzlePiece* piece : screen->GetLoosePieces()) byPicture[piece->GetName()].push_back(piece);
        for (auto& entry : byPicture) {
            if (entry.second.size() < 2) continue;
            float ax = 0, ay = 0, bx = 0, by = 0;
            // A pair is left for the next round if either piece has no uncovered point.
            if (!FreePoint(screen, entry.second[0], &ax, &ay) || !FreePoint(screen, entry.second[1], &bx, &by))
                continue;
            MiniGameInput::Click(ax, ay);
            MiniGameInput::Click(bx, by);
        }
    }
}

// Every difference clicked in the other half of the panel, where the
// mirrored cursor shows it.
void SolveDifferences(PuzzleScreen* screen) {
    // The panel: the widest picture, docked from the start.
    const PuzzlePiece* panel = nullptr;
    // The panel is the widest picture among the subtree's pieces that are not loose.
    for (const PuzzlePiece* piece : Subtree<PuzzlePiece>(screen))
        if (!Contains(screen->GetLoosePieces(), piece) &&
            (!panel || piece->GetPictureWidth() > panel->GetPictureWidth()))
            panel = piece;
    // The picture's hot-spot X serves as the distance between the two halves. It is 0 without a
    // panel or picture, and then clicks land where the piece is.
    const float half = panel && panel->GetPicture() ? panel->GetPicture()->GetHotSpotX() : 0.0f;
    for (PuzzlePiece* piece : std::vector<PuzzlePiece*>(screen->GetLoosePieces())) {
        float px = 0.0f, py = 0.0f;
        if (!FreePoint(screen, piece, &px, &py)) continue;
        // A point left of the panel's position moves right by `half`, others move left. With the
        // panel at 512 and half 400, x 300 becomes 700 and 700 becomes 300.
        if (panel) px = px < panel->GetAbsoluteX() ? px + half : px - half;
        MiniGameInput::Click(px, py);
    }
}

void SolvePuzzle(PuzzleScreen* screen, float offBy) {
    // Checked in this order: a DifferenceCursor child first, then the MatchPairs flag of the
    // mini-game file named after the screen, then dragging by default.
    if (screen->FindChild<CSpriteEntity>("DifferenceCursor"))
        SolveDifferences(screen);
    else if (XMLDocument file("MiniGame"); file.Load(screen->GetName()) && file.GetRoot() &&
                                            file.GetRoot()->GetBoolAttribute("MatchPairs"))
        SolvePairs(screen);
    else
        SolveDragPuzzle(screen, offBy);
}

// Each thing (at most `count` of them, when positive) dragged to a free place
// of its kind; with a mistake, the first goes to a place of the other kind
// first.
void SolveRack(Puzzle2tScreen* screen, bool mistakeFirst, int count = 0) {
    // A tool goes to the left slots and anything else to the right; `right` true flips the choice,
    // which gives the place of the wrong kind.
    auto slotsFor = [screen](const PuzzlePiece* piece, bool right) -> const std::vector<Puzzle2tScreen::Slot>& {
        const bool tool = Puzzle2tScreen::IsToolName(piece->GetName());
        return tool != right ? screen->GetLeftSlots() : screen->GetRightSlots();
    };
    // The mistake uses the first tool among the playable pieces, or the front piece when there is
    // no tool.
    if (mistakeFirst && !screen->GetPlayablePieces().empty()) {
        PuzzlePiece* piece = screen->GetPlayablePieces().front();
        for (PuzzlePiece* candidate : screen->GetPlayablePieces())
            if (Puzzle2tScreen::IsToolName(candidate->GetName())) {
                piece = candidate;
                break;
            }
        const auto& wrong = slotsFor(piece, true);
        if (!wrong.empty()) DragPieceTo(screen, piece, wrong.front().first, wrong.front().second);
        // Lets the rejected drop play out before the correct placements begin.
        MiniGameInput::Run(0.2f);
    }
    // A count of zero or less places until nothing is playable, capped at 64 passes. A positive
    // count stops after that many passes.
    for (int guard = 0; guard < 64 && !screen->GetPlayablePieces().empty() && (count <= 0 || guard < count); ++guard) {
        PuzzlePiece* piece = screen->GetPlayablePieces().front();
        const auto& slots = slotsFor(piece, false);
        // Always the front piece to the first listed slot of its kind. The loop ends when that
        // list is empty or no uncovered point is found.
        if (slots.empty() || !DragPieceTo(screen, piece, slots.front().first, slots.front().second)) break;
    }
}

// The plaques: the palette buttons, named by their symbol.
std::map<int, CEntity*> Plaques(CEntity* screen) {
    std::map<int, CEntity*> plaques;
    for (ZOLTFramework::CGUIEntity* child : Subtree<ZOLTFramework::CGUIEntity>(screen)) {
        const std::string n = child->GetName();
        // Only names starting with a digit count, and atoi reads the leading digits, so "3a" maps
        // to 3. With two widgets on one number, the one met later in the subtree wins.
        if (!n.empty() && std::isdigit(static_cast<unsigned char>(n[0]))) plaques[std::atoi(n.c_str())] = child;
    }
    return plaques;
}

// Each shown prefix repeated on the plaques; with a mistake, a wrong plaque
// is pressed after the first show.
void SolveRepeat(RepeatScreen* screen, bool mistakeFirst) {
    std::map<int, CEntity*> plaques = Plaques(screen);
    if (plaques.empty()) {
        ADD_FAILURE() << "the repeat game has no plaques";
        return;
    }
    // The player may answer only when both the show timer and the wait timer are exactly zero.
    auto ready = [screen] { return screen->GetShowTime() == 0.0f && screen->GetWaitTime() == 0.0f; };
    if (mistakeFirst && MiniGameInput::RunUntil(ready, 10.0f)) {
        // The symbol after the first one, wrapped by the plaque count. With four plaques, a first
        // symbol of 2 gives 3, and 3 gives 0.
        const int wrong = (screen->GetSequence()[0] + 1) % int(plaques.size());
        MiniGameInput::ClickEntity(plaques[wrong]);
    }
    // A new sequence shows one symbol, each correct repetition one more.
    for (size_t shown = 1; shown <= screen->GetSequence().size(); ++shown) {
        if (!MiniGameInput::RunUntil(ready, 10.0f)) break;
        // Repeats the first `shown` symbols of the sequence.
        for (size_t i = 0; i < shown; ++i)
            MiniGameInput::ClickEntity(plaques[screen->GetSequence()[size_t(i)]]);
    }
}

// The bottles turned up two of a kind at a time.
void SolveMemory(MemoryScreen* screen) {
    ZOLTFramework::CBricksField* field = screen->FindChild<ZOLTFramework::CBricksField>("BricksField");
    if (!field) return;
    MiniGameInput::Run(1.0f);  // the bottles pop in
    std::map<int, std::vector<ZOLTFramework::CBrickEntity*>> byKind;
    // Bricks are grouped by kind, and only kinds with exactly two bricks are turned.
    for (ZOLTFramework::CBrickEntity* brick : field->GetBricks()) byKind[brick->GetKind()].push_back(brick);
    for (auto& entry : byKind) {
        if (entry.second.size() != 2) continue;
        for (ZOLTFramework::CBrickEntity* brick : entry.second)
            MiniGameInput::Click(brick->GetAbsoluteX(), brick->GetAbsoluteY());
        // Waits up to 5 s for both bricks to leave the field's list before the next pair, so two
        // pairs are never open at once.
        MiniGameInput::RunUntil(
            [&] {
                const auto& left = field->GetBricks();
                return std::find(left.begin(), left.end(), entry.second[0]) == left.end() &&
                       std::find(left.begin(), left.end(), entry.second[1]) == left.end();
            },
            5.0f);
    }
}

// The game stands fully faded in and is not paused under a window.
bool Playable(MiniGameScreen* screen) {
    // Waits up to 5 s; false when the game is still fading in or paused under another window.
    return MiniGameInput::RunUntil([screen] { return screen->GetOpacity() >= 1.0f && !screen->IsPausedInChain(); },
                                   5.0f);
}

}  // namespace

namespace MiniGameInput {

// Sums the timer's delta per frame, or 1/300 s when there is none, so 0.4 s is about 120 frames.
// It ends early when no frame runs, capped at 100000 frames.
void Run(float seconds) {
    float t = 0.0f;
    for (int guard = 0; guard < 100000; ++guard) {
        if (FrameDriver::RunFrames(1) == 0) return;
        HGE* hge = Hge();
        const float dt = hge ? hge->Timer_GetDelta() : 0.0f;
        t += dt > 0.0f ? dt : 1.0f / 300.0f;
        if (t >= seconds) return;
    }
}

// The test runs before each frame and once more at the end. The result therefore reflects the last
// frame even after the time is up.
bool RunUntil(const std::function<bool()>& test, float seconds) {
    float t = 0.0f;
    for (int guard = 0; guard < 100000 && t < seconds; ++guard) {
        if (test()) return true;
        if (FrameDriver::RunFrames(1) == 0) break;
        HGE* hge = Hge();
        const float dt = hge ? hge->Timer_GetDelta() : 0.0f;
        t += dt > 0.0f ? dt : 1.0f / 300.0f;
    }
    return test();
}

namespace {
// One frame lets the pointer move register before the press, and two frames after let the press be
// handled.
void ClickWith(int button, float x, float y) {
    TestInput::Move(x, y);
    FrameDriver::RunFrames(1);
    TestInput::Key(InputEvent::Press, button);
    FrameDriver::RunFrames(2);
}
}  // namespace

void Click(float x, float y) { ClickWith(HGEK_LBUTTON, x, y); }

void RightClick(float x, float y) { ClickWith(HGEK_RBUTTON, x, y); }

// Down and Up are separate events with a move between them, one frame each. The game sees a hold,
// a move and a release.
void Drag(float fromX, float fromY, float toX, float toY) {
    TestInput::Move(fromX, fromY);
    FrameDriver::RunFrames(1);
    TestInput::Key(InputEvent::Down, HGEK_LBUTTON);
    FrameDriver::RunFrames(1);
    TestInput::Move(toX, toY);
    FrameDriver::RunFrames(1);
    TestInput::Key(InputEvent::Up, HGEK_LBUTTON);
    FrameDriver::RunFrames(1);
}

// Clicks the centre of the widget's rect; anything that is not a widget only records a failure.
void ClickEntity(const CEntity* entity) {
    const auto* gui = dynamic_cast<const ZOLTFramework::CGUIEntity*>(entity);
    if (!gui) {
        ADD_FAILURE() << "not a widget to click";
        return;
    }
    const hgeRect& r = gui->GetRect();
    Click((r.x1 + r.x2) * 0.5f, (r.y1 + r.y2) * 0.5f);
}

}  // namespace MiniGameInput

// Takes the last game in stack order that is neither dead nor already reported, and returns null
// after a non-fatal failure.
MiniGameScreen* WaitForMiniGame(float seconds) {
    MiniGameScreen* found = nullptr;
    MiniGameInput::RunUntil(
        [&found] {
            EntityManager* manager = Manager();
            if (!manager) return false;
            for (CEntity* screen : manager->GetScreenStack())
                if (auto* game = dynamic_cast<MiniGameScreen*>(screen))
                    if (!game->IsDead() && !game->HasReported()) found = game;
            return found != nullptr;
        },
        seconds);
    EXPECT_NE(found, nullptr) << "no mini-game opened";
    return found;
}

// Waits up to 10 s for a help window on top. It presses Enter up to 10 times, 0.3 s apart, then
// waits 5 s for the game to be on top and unpaused again.
bool ConfirmMiniGameHelp(MiniGameScreen* screen) {
    auto helpOnTop = [] { return dynamic_cast<HelpScreen*>(TopScreen()) != nullptr; };
    if (!MiniGameInput::RunUntil(helpOnTop, 10.0f)) {
        ADD_FAILURE() << "the mini-game " << screen->GetName() << " opened no help window";
        return false;
    }
    for (int tries = 0; tries < 10 && helpOnTop(); ++tries) {
        TestInput::Key(InputEvent::Press, HGEK_ENTER);
        MiniGameInput::Run(0.3f);
    }
    const bool back = MiniGameInput::RunUntil([&] { return TopScreen() == screen && !screen->IsPausedInChain(); }, 5.0f);
    EXPECT_TRUE(back) << "the help window of " << screen->GetName() << " did not give the game back";
    return back;
}

// A screen of none of the four types gets no moves, but its Ok button is still awaited.
bool SolveMiniGame(MiniGameScreen* screen, const MiniGameSolveOptions& options) {
    if (!screen || !Playable(screen)) {
        ADD_FAILURE() << "the mini-game is not there to play";
        return false;
    }
    if (auto* puzzle = dynamic_cast<PuzzleScreen*>(screen))
        SolvePuzzle(puzzle, options.offBy);
    else if (auto* rack = dynamic_cast<Puzzle2tScreen*>(screen))
        SolveRack(rack, options.mistakeFirst);
    else if (auto* repeat = dynamic_cast<RepeatScreen*>(screen))
        SolveRepeat(repeat, options.mistakeFirst);
    else if (auto* memory = dynamic_cast<MemoryScreen*>(screen))
        SolveMemory(memory);
    // A won game shows its Ok button (the repeat game once its finish picture is in).
    const bool solved = MiniGameInput::RunUntil([screen] { return screen->IsOkShown(); }, 5.0f);
    EXPECT_TRUE(solved) << "the mini-game " << screen->GetName() << " is not solved";
    return solved;
}

// More pieces than `count` are required so the rack stays unsolved. With 5 pieces and a count of
// 2, 3 must be left.
bool PlaceSomeOfTheRack(MiniGameScreen* screen, int count) {
    auto* rack = dynamic_cast<Puzzle2tScreen*>(screen);
    const size_t before = rack ? rack->GetPlayablePieces().size() : 0;
    if (!rack || !Playable(screen) || before <= size_t(count)) {
        ADD_FAILURE() << "no rack with more than " << count << " things to place";
        return false;
    }
    SolveRack(rack, false, count);
    EXPECT_EQ(rack->GetPlayablePieces().size(), before - size_t(count)) << "placed";
    return rack->GetPlayablePieces().size() == before - size_t(count);
}

bool SkipMiniGame(MiniGameScreen* screen) {
    CButtonEntity* skip = screen ? screen->FindChild<CButtonEntity>("Skip") : nullptr;
    if (!skip || !Playable(screen)) {
        ADD_FAILURE() << "no Skip button to press";
        return false;
    }
    MiniGameInput::ClickEntity(skip);
    const bool shown = MiniGameInput::RunUntil([screen] { return screen->IsOkShown(); }, 10.0f);
    EXPECT_TRUE(shown) << "the skipped mini-game " << screen->GetName() << " shows no Ok";
    return shown;
}

// Success is judged by the game having reported, not by its Ok button.
bool PutOffMiniGame(MiniGameScreen* screen, bool skipInFadeOut) {
    CButtonEntity* later = screen ? screen->FindChild<CButtonEntity>("SolveLater") : nullptr;
    if (!later || !Playable(screen)) {
        ADD_FAILURE() << "no Solve later button to press";
        return false;
    }
    MiniGameInput::ClickEntity(later);
    // The Skip button is looked up after Solve later is clicked, so it is pressed while the screen
    // fades out.
    CButtonEntity* skip = screen->FindChild<CButtonEntity>("Skip");
    if (skipInFadeOut && skip) MiniGameInput::ClickEntity(skip);
    const bool reported = MiniGameInput::RunUntil([screen] { return screen->HasReported(); }, 10.0f);
    EXPECT_TRUE(reported) << "the mini-game " << screen->GetName() << " was not put off";
    return reported;
}

bool PressMiniGameOk(MiniGameScreen* screen, const std::function<void()>& eachFrame) {
    if (!screen || !MiniGameInput::RunUntil([screen] { return screen->IsOkShown(); }, 10.0f)) {
        ADD_FAILURE() << "no Ok button";
        return false;
    }
    // Two seconds let the Ok button slide in before it is clicked at its rect's centre.
    MiniGameInput::Run(2.0f);  // slid in and pulsing: it stands still enough to click
    MiniGameInput::ClickEntity(screen->FindChild<CButtonEntity>("Ok"));
    const bool reported = MiniGameInput::RunUntil(
        [&] {
            if (screen->HasReported()) return true;
            // eachFrame runs once per frame until the report, giving the test a look at the
            // closing frames.
            if (eachFrame) eachFrame();
            return false;
        },
        10.0f);
    EXPECT_TRUE(reported) << "the mini-game " << screen->GetName() << " did not close";
    return reported;
}

bool PlayMiniGameThrough(MiniGameScreen* screen, const MiniGameSolveOptions& options) {
    // Short-circuits: the game is not played if its help window failed, and Ok is not pressed if
    // it is unsolved.
    return ConfirmMiniGameHelp(screen) && SolveMiniGame(screen, options) && PressMiniGameOk(screen);
}
