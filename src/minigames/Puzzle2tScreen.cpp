/*
 * Runs the two-part puzzle. LoadPieces scatters the pieces of a scene file over the board, tinted
 * and, when rotatable, turned at random, and keeps decor pieces dark behind them; the "slut" ones
 * become the slots. Each frame Update lets the left button drag the topmost hovered piece, and on
 * release CheckSolution docks it in the first free slot of its side within reach, or sends it
 * back. The constructor runs LoadPieces before the widest piece is placed and before Finish, and
 * docking stays locked until AfterBuild. When no playable piece is left, Finished shows Ok and
 * flies the Cleaner to (450, 280).
 */
#include "minigames/Puzzle2tScreen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/EngineContext.h"
#include "engine/HtmlLog.h"
#include "engine/FileNumbers.h"
#include "entities/core/EntityManager.h"
#include "entities/core/EntityServices.h"
#include "entities/effects/CAnimationEffector.h"
#include "graphics/hgeSprite.h"
#include "minigames/MiniGameXml.h"
#include "minigames/PuzzlePiece.h"

using ZOLTFramework::CAnimationEffector;

namespace {

const float kPi = 3.1415927410125732f;
const float kQuarter = 1.5707963705062866f;

// The values follow MiniGameButtonSpec's field order: sprite, position, depth, caption key,
// caption offset, scale and depth, tracking flag and value, stacked looks. Only the Skip sprite
// has stacked looks.
MiniGameStyle TwoPartStyle() {
    MiniGameStyle style;
    style.startOpacity = 0.3f;
    style.solveLater = {"InGameButton", 449.0f, 540.0f, 109.0f, "SOLVE_LATER", -5.0f, 3.0f, 0.9f, 110.0f, true, -7.0f, false};
    style.skip = {"SkipButton", 185.0f, 55.0f, 1090.0f, "SKIP", 0.0f, 3.0f, 0.6f, 110.0f, true, -7.0f, true};
    style.ok = {"InGameButton", 449.0f, 550.0f, 1100.0f, "OK", -4.0f, 0.0f, 1.0f, 1100.0f, false, 0.0f, false};
    style.okPulseOnly = true;
    style.readBackgroundXY = false;
    return style;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// These are exact float matches. A piece midway through a turn animation matches none of them, so
// Update starts no second turn while one runs.
bool IsQuarter(float r) {
    return r == 0.0f || r == 1.5707964f || r == 3.1415927f || r == 4.712389f || r == 6.2831855f;
}

}  // namespace

Puzzle2tScreen::Puzzle2tScreen(const std::string& path, ZOLTFramework::CQuestionListener* level)
    : MiniGameScreen(path, level, TwoPartStyle()) {
    rotatable = MiniGameXml::RequiredBool(*root, "IsRotatable", name);
    noScale = root->GetBoolAttribute("NoScale");
    dockDistance = MiniGameXml::RequiredFloat(*root, "MinDistToTargetToDock", name);
    dockAngle = MiniGameXml::RequiredFloat(*root, "MinDAngleToDock", name);
    boardX1 = MiniGameXml::RequiredFloat(*root, "RectX1", name);
    boardY1 = MiniGameXml::RequiredFloat(*root, "RectY1", name);
    boardX2 = MiniGameXml::RequiredFloat(*root, "RectX2", name);
    boardY2 = MiniGameXml::RequiredFloat(*root, "RectY2", name);
    // The step is in degrees, since LoadPieces multiplies it by kPi / 180. A step of 0 or less is
    // reported and ignored, so the pieces fall back to random quarter turns.
    if (root->HasAttribute("RandomAngleStep")) {
        angleStep = root->GetFloatAttribute("RandomAngleStep");
        hasAngleStep = angleStep > 0.0f;
        if (!hasAngleStep) LogError("\"RandomAngleStep\" must be positive; it is ignored");
        if (hasAngleStep)
            angleSteps = FileNumbers::Count(FileNumbers::ClampToInt(360.0 / angleStep),
                                            "Mini-game " + HtmlLog::Shown(name) + ": the angle steps of \"RandomAngleStep\"");
    }
    LoadPieces(MiniGameXml::RequiredString(*root, "Scene", name));
    if (!cleaner) LogWarning("the piece scene has no \"Cleaner\" piece");

    // The widest piece, decor or not, starts at its target with no turn. It goes once through
    // CheckSolution with docking open, so it can take a slot before play. Any Finished call this
    // causes is held back by building until AfterBuild clears it. Docking is locked again so that
    // start positions and Finish cannot dock anything.
    if (widest) {
        widest->SetPosXY(widest->targetX, widest->targetY);
        widest->SetRotation(0.0f);
        dockingLocked = false;
        held = widest;
        CheckSolution();
        dockingLocked = true;
    }
    const std::string startPos = root->GetStringAttribute("StartPosScene");
    // This is optional: it moves playable pieces to the positions of a second scene, after the
    // random scatter.
    if (!startPos.empty()) ReadStartPositions(startPos);
    Finish();
}

Puzzle2tScreen::~Puzzle2tScreen() = default;

bool Puzzle2tScreen::IsToolName(const std::string& resourceName) {
    return Contains(resourceName, "furazhko") || Contains(resourceName, "svistko") || Contains(resourceName, "dubinko");
}

void Puzzle2tScreen::LoadPieces(const std::string& sceneFile) {
    XMLDocument scene("scene");
    if (sceneFile.empty() || !scene.Load(sceneFile) || !scene.GetRoot()) {
        LogError("the piece scene cannot be read: " + HtmlLog::Shown(sceneFile));
        return;
    }
    const auto& sceneRoot = *scene.GetRoot();
    resGroup = sceneRoot.GetIntAttribute("res_group", -1);
    // Units are read first, so that objects, which name units by id, find their picture whatever
    // the order in the file.
    std::map<int, std::string> sprites;
    for (const auto& child : sceneRoot.GetChildren())
        if (child && child->GetName() == "unit")
            sprites[MiniGameXml::ChildInt(*child, "id")] = MiniGameXml::ChildText(*child, "sprite");

    HGE* hge = ZOLTFramework::Services::Hge(engine);
    // Scene coordinates are scaled unless NoScale is set. A scene x of 640 becomes 640 * 0.78125 =
    // 500, which still counts as a left slot.
    const float factor = noScale ? 1.0f : 0.78125f;
    size_t objects = 0;
    for (const auto& child : sceneRoot.GetChildren()) {
        if (!child || child->GetName() != "object") continue;
        // FileNumbers::ListFull decides when too many objects have been read and ends the loop.
        if (FileNumbers::ListFull(objects++, "Mini-game " + HtmlLog::Shown(name) + ": the pieces")) break;
        const int unit = MiniGameXml::ChildInt(*child, "id");
        if (sprites.count(unit) == 0) {
            LogError("an object names the unknown unit " + std::to_string(unit));
            continue;
        }
        const std::string& resource = sprites[unit];
        const float hx = MiniGameXml::ChildFloat(*child, "x") * factor;
        const float hy = MiniGameXml::ChildFloat(*child, "y") * factor;
        if (!PuzzlePiece::IsDeclared(engine, resource, false)) {
            LogError("the picture \"" + HtmlLog::Shown(resource) + "\" is not declared; its piece is left out");
            continue;
        }
        auto* piece = SpawnChild<PuzzlePiece>(resource, false, hx, hy, 0.0f);
        piece->SetColor(0xFF333333);
        piece->SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND);
        if (!noScale) piece->SetScale(0.78125f);
        // With a step of 90, angleSteps is 360 / 90 = 4, so a piece turns by k * 90 degrees for a
        // k drawn by Random_Int(0, 4). Without a step, k comes from Random_Int(0, 3) and is taken
        // in quarter turns.
        if (rotatable && hge) {
            if (hasAngleStep)
                piece->SetRotation(float(hge->Random_Int(0, angleSteps)) * angleStep * kPi / 180.0f);
            else
                piece->SetRotation(float(hge->Random_Int(0, 3)) * (kPi / 2.0f));
        }
        piece->SetPosXY(hx, hy);

        // Names are matched by substring. A decor piece goes dark one depth step of 10 behind and
        // never joins playable. A slut piece also becomes a slot: on the left list when its x is
        // at most 500, on the right list otherwise. Every other piece is playable, with a clean
        // try record.
        const bool isCleaner = Contains(resource, "Cleaner");
        const bool isSlot = Contains(resource, "slut");
        if (IsDecorName(resource)) {
            piece->SetColor(0xFF000000);
            piece->SetDepth(piece->GetDepth() - 10.0f);
            if (isCleaner) cleaner = piece;
            if (isSlot) (hx <= 500.0f ? leftSlots : rightSlots).push_back({hx, hy});
        } else {
            playable.push_back(piece);
            tried[resource] = 0;
        }
        // Widest is judged over every piece, decor included. Ties keep the earlier piece.
        if (!widest || piece->GetPictureWidth() > widest->GetPictureWidth()) widest = piece;
    }
}

// For each object, only the first playable piece with that picture name moves, scaled as in
// LoadPieces. Placed pieces and decor are never moved here.
void Puzzle2tScreen::ReadStartPositions(const std::string& file) {
    XMLDocument scene("scene");
    if (!scene.Load(file) || !scene.GetRoot()) {
        LogError("the start-position scene cannot be read: " + HtmlLog::Shown(file));
        return;
    }
    std::map<int, std::string> sprites;
    for (const auto& child : scene.GetRoot()->GetChildren())
        if (child && child->GetName() == "unit")
            sprites[MiniGameXml::ChildInt(*child, "id")] = MiniGameXml::ChildText(*child, "sprite");
    const float factor = noScale ? 1.0f : 0.78125f;
    for (const auto& child : scene.GetRoot()->GetChildren()) {
        if (!child || child->GetName() != "object") continue;
        const std::string& resource = sprites[MiniGameXml::ChildInt(*child, "id")];
        for (PuzzlePiece* piece : playable) {
            if (piece->GetName() != resource) continue;
            piece->SetPosXY(MiniGameXml::ChildFloat(*child, "x") * factor, MiniGameXml::ChildFloat(*child, "y") * factor);
            break;
        }
    }
}

// This runs after Finish has made the buttons. From here on, Finished may hide SolveLater and show
// Ok, and drops may dock.
void Puzzle2tScreen::AfterBuild() {
    building = false;
    dockingLocked = false;
    // No playable piece at all: placed at once, now that the Ok button exists.
    if (playable.empty() && !finished) Finished();
}

bool Puzzle2tScreen::IsDecorName(const std::string& resourceName) {
    return Contains(resourceName, "Cleaner") || Contains(resourceName, "slut") || Contains(resourceName, "Helper") ||
           Contains(resourceName, "ramko") || Contains(resourceName, "iconko");
}

// Looks through every child, whether placed, playable or decor, and returns the first whose name
// matches.
PuzzlePiece* Puzzle2tScreen::FindPiece(const std::string& resourceName) const {
    for (CEntity* child : children)
        if (auto* piece = dynamic_cast<PuzzlePiece*>(child))
            if (piece->GetName() == resourceName) return piece;
    return nullptr;
}

bool Puzzle2tScreen::ComparePieces(const PuzzlePiece* a, const PuzzlePiece* b) { return a->GetDepth() < b->GetDepth(); }

// Only playable pieces are hit-tested, in coordinates relative to each piece's absolute position.
// The stable sort by rising depth puts the topmost piece last, and pieces of equal depth keep
// their playable order. Results are appended to what result already holds.
void Puzzle2tScreen::PieceAt(float px, float py, std::vector<PuzzlePiece*>& result) const {
    for (PuzzlePiece* piece : playable)
        if (piece->HitTest(px - piece->GetAbsoluteX(), py - piece->GetAbsoluteY())) result.push_back(piece);
    std::stable_sort(result.begin(), result.end(), ComparePieces);
}

// Keeps the offset from the piece to the cursor, so the piece does not jump onto the cursor.
// Grabbing at (300, 200) a piece at (280, 190) keeps (20, 10).
void Puzzle2tScreen::GrabPiece(float px, float py) {
    held = hovered;
    if (!held) return;
    grabX = px - held->GetX();
    grabY = py - held->GetY();
}

// Called on release, once for the widest piece at build, and when a skip runs out. Any held piece
// but the widest is first clamped into the board rectangle. Tool names look only at the left
// slots, others only at the right. A dock snaps the piece to the slot, lights it, drops it from
// playable and uses up the slot. A miss sends the piece back to its target and marks it tried.
void Puzzle2tScreen::CheckSolution() {
    PuzzlePiece* p = held;
    if (p) {
        if (p != widest) {
            if (p->GetAbsoluteX() >= boardX2) p->SetAbsoluteX(boardX2);
            if (p->GetAbsoluteX() <= boardX1) p->SetAbsoluteX(boardX1);
            if (p->GetAbsoluteY() >= boardY2) p->SetAbsoluteY(boardY2);
            if (p->GetAbsoluteY() <= boardY1) p->SetAbsoluteY(boardY1);
        }
        const float ax = p->GetAbsoluteX(), ay = p->GetAbsoluteY();
        std::vector<Slot>& slots = IsToolName(p->GetName()) ? leftSlots : rightSlots;
        auto slot = slots.end();
        if (!dockingLocked) {
            slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) {
                return std::sqrt((ax - s.first) * (ax - s.first) + (ay - s.second) * (ay - s.second)) <= dockDistance;
            });
        }
        if (slot != slots.end()) {
            p->SetPosXY(slot->first, slot->second);
            p->SetColor(0xFFFFFFFF);
            p->SetBlendMode(BLEND_ALPHABLEND);
            auto it = std::find(playable.begin(), playable.end(), p);
            if (it != playable.end()) playable.erase(it);
            slots.erase(slot);
            // A first drop pays 1000 points; once an earlier drop of the same picture has missed,
            // it pays 500. The pop-up rises from the drop point, taken before the snap.
            const int points = tried[p->GetName()] ? 500 : 1000;
            PayItems(points, ax, ay);
        } else {
            p->SetPosXY(p->targetX, p->targetY);
            tried[p->GetName()] = 1;
        }
    }
    // This runs even with nothing held, so a skip that cleared playable still ends the game. held
    // is cleared whether or not the piece docked.
    if (playable.empty() && !finished) Finished();
    held = nullptr;
}

// When a skip led here, state stays Skipping or Skipped, so only a real solve plays the win sound.
// The cleaner is lifted 1000 in depth and flies to (450, 280) in 0.7 s, growing to 1.8 times at
// 0.3 s and settling at 1.5.
void Puzzle2tScreen::Finished() {
    // Built with nothing to place: the end waits for the buttons.
    if (building) return;
    finished = true;
    if (state != kMiniGameSkipped && state != kMiniGameSkipping) {
        state = kMiniGameSolved;
        PlaySound("OnWinMiniGame");
    }
    HideButton(solveLaterButton, true);
    ShowOkButton();
    if (cleaner) {
        cleaner->SetDepth(cleaner->GetDepth() + 1000.0f);
        auto* flight = cleaner->SpawnChild<CAnimationEffector>();
        flight->AddKey(CAnimationEffector::TRACK_X, 0.0f, cleaner->GetX());
        flight->AddKey(CAnimationEffector::TRACK_Y, 0.0f, cleaner->GetY());
        flight->AddKey(CAnimationEffector::TRACK_X, 0.7f, 450.0f);
        flight->AddKey(CAnimationEffector::TRACK_Y, 0.7f, 280.0f);
        flight->AddKey(CAnimationEffector::TRACK_SCALE, 0.0f, 1.0f);
        flight->AddKey(CAnimationEffector::TRACK_SCALE, 0.3f, 1.8f);
        flight->AddKey(CAnimationEffector::TRACK_SCALE, 0.7f, 1.5f);
        flight->Prepare();
    }
}

// Skip is hidden without pausing and SolveLater with pausing. The 0.1 s delay lets Update finish
// the skip on a later frame, not inside the press.
void Puzzle2tScreen::OnSkip() {
    HideButton(skipButton, false);
    HideButton(solveLaterButton, true);
    ShowOkButton();
    state = kMiniGameSkipping;
    skipDelay = 0.1f;
    PlaySound("OnMiniGameSkip");
}

void Puzzle2tScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    // When the countdown runs out, state becomes Skipped, the last playable piece is taken as held
    // and the list is emptied. CheckSolution then ends the game; with docking unlocked, that one
    // piece may still dock if it lies near a slot.
    if (skipDelay > 0.0f) {
        skipDelay -= dt;
        // Run out at 0 too: a delay that lands on exactly 0 would otherwise never end.
        if (skipDelay <= 0.0f) {
            skipDelay = 0.0f;
            state = kMiniGameSkipped;
            held = playable.empty() ? nullptr : playable.back();
            playable.clear();
            CheckSolution();
        }
    }
    const float mx = engine ? engine->GetMouseX() : 0.0f;
    const float my = engine ? engine->GetMouseY() : 0.0f;
    // The held piece follows the cursor by the offset GrabPiece kept, even in the frame where
    // EndStep ends the game.
    if (held) held->SetPosXY(mx - grabX, my - grabY);

    // Once EndStep has sent the result in this frame, no input is read.
    if (EndStep()) return;
    HGE* hge = ZOLTFramework::Services::Hge(engine);
    if (!hge) return;

    std::vector<PuzzlePiece*> under;
    PieceAt(mx, my, under);
    // The topmost piece under the cursor comes last after PieceAt's sort.
    hovered = under.empty() ? nullptr : under.back();
    const bool leftHeld = hge->Input_GetKeyState(HGEK_LBUTTON);
    // This test runs every frame, so moving onto a piece with the button already down grabs it
    // too.
    if (leftHeld && hovered && !held) GrabPiece(mx, my);
    // The held piece follows the cursor, so a release anywhere drops it into CheckSolution.
    if (!leftHeld && held) CheckSolution();
    // Holding the right button over a turnable piece at rest starts a 0.3 s quarter turn through
    // an animation child.
    if (hge->Input_GetKeyState(HGEK_RBUTTON) && hovered && rotatable && IsQuarter(hovered->GetRotation())) {
        auto* turn = hovered->SpawnChild<CAnimationEffector>();
        turn->AddKey(CAnimationEffector::TRACK_ROTATION, 0.0f, hovered->GetRotation());
        turn->AddKey(CAnimationEffector::TRACK_ROTATION, 0.3f, hovered->GetRotation() + kQuarter);
        turn->Prepare();
    }
}
