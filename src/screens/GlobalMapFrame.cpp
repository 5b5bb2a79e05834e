// The map's frame: its own timer, the fades, edge scrolling, the hover and
// clicks on nodes, the overview's zoom and flight, the hand-over to a level
// and the scroll cursor, in that order.
#include <algorithm>
#include <cmath>

#include "engine/EngineContext.h"
#include "entities/core/CSpriteEntity.h"
#include "entities/core/EntityManager.h"
#include "entities/core/EntityServices.h"
#include "entities/screens/Dialog.h"
#include "entities/screens/OKScreen.h"
#include "entities/widgets/TextEntity.h"
#include "graphics/hgeSprite.h"
#include "screens/GlobalMapScreen.h"
#include "screens/LevelNode.h"

namespace ZOLTFramework {

namespace {

const float kPi = 3.14159265f;

}  // namespace

// Each frame runs the map's own timer first, then the base update; a dead map stops there. Without
// an engine the mouse reads as (0, 0).
void GlobalMapScreen::Update(float dt) {
    timer.Update(dt);
    CScreenEntity::Update(dt);
    if (dead) return;
    const float mx = engine ? engine->GetMouseX() : 0.0f;
    const float my = engine ? engine->GetMouseY() : 0.0f;
    if (GetAbsoluteScale() == 1.0f && !lostFocus && !GetPrompt()) EdgeScroll(dt, mx, my);
    UpdateHover(mx, my);
    OverviewZoom(dt);
    ClickNode();
    LeaveOverview();
    // The hand-over kills the map, so nothing after it may run this frame; it waits for the map's
    // opacity to fall to 0.2 once StartLevel's timers have closed it and marked the level pending.
    if (GetAbsoluteOpacity() <= 0.2f && levelPending) {
        HandOverToLevel();
        return;
    }
    // Nodes take the map's opacity clamped to 0..1: 1.3 gives 1, -0.1 gives 0.
    const float opacityNow = std::min(1.0f, std::max(0.0f, GetAbsoluteOpacity()));
    for (LevelNode* node : nodes) node->SetOpacity(opacityNow);
    FlightStep(dt);
    OpenTutorialWhenReady();
    // Off scale 1 the picture stays at (-800, -600) times the scale, as SetMapScale places it:
    // (-400, -300) at 0.5.
    if (GetAbsoluteScale() != 1.0f) picture->SetPosXY(-800.0f * GetAbsoluteScaleX(), -600.0f * GetAbsoluteScaleY());
    UpdateScrollCursor(mx, my);
}

// An edge is a strip kEdge times the scale wide along the 800 by 600 view; while panning none
// counts, so the engine cursor returns and the speed only decays.
void GlobalMapScreen::EdgeScroll(float dt, float mx, float my) {
    if (!clicksAllowed) return;
    arrowShown = false;
    const float s = GetAbsoluteScale();
    const float m = kEdge * s;
    bool left = false, top = false, right = false, bottom = false;
    if (!panning) {
        left = mx <= m;
        top = my <= m;
        right = mx >= 800.0f - m;
        bottom = my >= 600.0f - m;
    }
    const bool edge = left || top || right || bottom;
    arrowShown = edge;
    // Top and bottom win over left and right, so a corner shows the up or down arrow.
    arrowAngle = top ? 1.5f * kPi : bottom ? 0.5f * kPi : left ? kPi : 0.0f;
    SetEngineCursor(!arrowShown);

    // The heading points where the view goes, and the map moves the other way. Left gives pi and
    // right 0; top or bottom turn that a quarter pi toward themselves (top-left gives 1.25 pi).
    // With no edge the heading stays, so the map glides to a stop along it.
    if (left) scrollHeading = kPi;
    if (right) scrollHeading = 0.0f;
    if (top) scrollHeading = left ? scrollHeading + kPi / 4 : right ? scrollHeading - kPi / 4 : 1.5f * kPi;
    if (bottom) scrollHeading = left ? scrollHeading - kPi / 4 : right ? scrollHeading + kPi / 4 : 0.5f * kPi;

    float nx = x - std::cos(scrollHeading) * scrollSpeed * dt;
    float ny = y - std::sin(scrollHeading) * scrollSpeed * dt;

    HGE* hge = Services::Hge(engine);
    const bool mouseIn = hge && hge->Input_IsMouseOver();
    // Speed grows only once the mouse has rested at an edge, inside the window, at scale 1, for
    // kScrollDelay; otherwise it falls.
    if (edge && mouseIn && s == 1.0f) {
        scrollDelay -= dt;
        if (scrollDelay <= 0.0f) scrollSpeed += kScrollAcceleration * dt;
    } else {
        scrollSpeed -= kScrollDeceleration * dt;
    }
    scrollSpeed = std::min(kScrollMaxSpeed, std::max(0.0f, scrollSpeed));
    scrollDelay = std::min(kScrollDelay, std::max(0.0f, scrollDelay));

    // The position stays within 400..1200 by 300..900, times the scale.
    nx = std::min(1200.0f * s, std::max(400.0f * s, nx));
    ny = std::min(900.0f * s, std::max(300.0f * s, ny));
    SetPosXY(nx, ny);
    // Leaving every edge rearms the full delay.
    if (!edge) scrollDelay = kScrollDelay;
}

// Only shown nodes at scale 1 count; a prompt, lost focus or no node under the mouse ends the
// hover.
void GlobalMapScreen::UpdateHover(float mx, float my) {
    std::vector<LevelNode*> under;
    if (GetAbsoluteScale() == 1.0f)
        for (LevelNode* node : nodes)
            if (!node->IsHidden() && node->HitTest(mx, my)) under.push_back(node);
    if (!under.empty() && !lostFocus && !GetPrompt()) {
        // A node stays hovered while the mouse is on it; one that jumped
        // straight onto another node (within one frame) hovers that one.
        if (!hovered || std::find(under.begin(), under.end(), hovered) == under.end()) Hover(PickHovered(under));
    } else {
        EndHover();
    }
}

void GlobalMapScreen::Hover(LevelNode* node) {
    if (!node) return;
    Services::PlaySound(engine, "MouseOver");
    // The old node is restored before this one's colour and blend mode are saved, or EndHover
    // would later restore the wrong look.
    if (hovered && hovered != node) EndHover();
    hoveredColor = node->GetColor();
    hoveredBlend = node->GetSprite() ? node->GetSprite()->GetBlendMode() : 0;
    node->SetColor(kHoverColor);
    if (node->GetSprite()) node->GetSprite()->SetBlendMode(kHoverBlend);
    hovered = node;
}

void GlobalMapScreen::EndHover() {
    if (!hovered) return;
    hovered->SetColor(hoveredColor);
    if (hovered->GetSprite()) hovered->GetSprite()->SetBlendMode(hoveredBlend);
    hovered = nullptr;
}

// Changes the scale by overviewZoomSpeed per second whenever the map is off scale 1 and no flight
// runs. Without a chosen node the speed eases toward 0.15 past 0.8 and the scale snaps to 1: from
// 0.9 at speed 1 and dt 0.1, the scale hits 1.0, the speed becomes 0.925 and the map is set to 1.
// With one, the zoom goes on past the flight's end.
void GlobalMapScreen::OverviewZoom(float dt) {
    if (GetAbsoluteScale() == 1.0f || lostFocus || GetPrompt() || scaleRate != 0.0f || moveSpeed != 0.0f) return;
    const float s = GetAbsoluteScale() + overviewZoomSpeed * dt;
    SetMapScale(s);
    if (chosen) return;
    if (s > 0.8f) overviewZoomSpeed = std::min(1.0f, std::max(0.15f, overviewZoomSpeed - 0.75f * dt));
    if (s < 1.0f) return;
    SetMapScale(1.0f);
    if (!tutorialPending) return;
    if (LevelNode* newest = GetNewestNode()) newest->Show();
    nodesRevealed = true;
    OpenTutorialWhenReady();
}

void GlobalMapScreen::ClickNode() {
    HGE* hge = Services::Hge(engine);
    if (!hge || !hge->Input_KeyDown(HGEK_LBUTTON)) return;
    if (!hovered || levelPending || lostFocus || GetPrompt() || GetAbsoluteOpacity() != 1.0f || !clicksAllowed ||
        !HasFocus() || panning)
        return;
    LevelNode* node = PlaceToStart(hovered);
    // A node whose flag shows is asked about first; questionNode keeps it for OnAnswer's
    // START_LEVEL.
    if (!node->IsFlagVisible()) {
        StartLevel(node);
        return;
    }
    EntityManager* manager = Manager();
    if (!manager) return;
    auto* question = manager->OpenScreen<Dialog>("START_LEVEL", kYesNoFile, this);
    question->SetLayer(kQuestionLayer);
    question->SetDepth(kQuestionDepth);
    question->SetText("Q_ALREADY_PASSED");
    questionNode = node;
}

void GlobalMapScreen::LeaveOverview() {
    HGE* hge = Services::Hge(engine);
    TextEntity* text = GetPrompt();
    if (!hge || !text || hge->Input_GetKey() == 0 || !HasFocus()) return;
    text->Kill();
    prompt = nullptr;
    tutorialPending = true;
    targetX = 1200.0f;
    targetY = 300.0f;
    targetScale = 1.0f;
    // The speeds are chosen so the move and the scale both end after kFlightTime; from (600, 450)
    // the distance to (1200, 300) is about 618.5.
    moveSpeed = std::hypot(targetX - x, targetY - y) / kFlightTime;
    scaleRate = (1.0f - GetAbsoluteScale()) / kFlightTime;
    timer.Add(
        kNodesRevealTime,
        [this] {
            ShowAllNodes();
            ShowStarOnNewest();
            nodesRevealed = true;
            OpenTutorialWhenReady();
        },
        this);
}

// The tutorial waits for the end of the flight (scale 1), the nodes' reveal
// and the newest node's ring shrunk in: opened earlier it would take the
// focus and hold the map's timer, and with it the reveal, or freeze the ring's
// stars at four times their size.
void GlobalMapScreen::OpenTutorialWhenReady() {
    if (!tutorialPending || !nodesRevealed || scaleRate != 0.0f || GetAbsoluteScale() != 1.0f) return;
    if (LevelNode* newest = GetNewestNode(); newest && newest->IsStarRingEntering()) return;
    // Cleared before opening, so the tutorial opens at most once.
    tutorialPending = false;
    EntityManager* manager = Manager();
    if (!manager) return;
    auto* tutorial = manager->OpenScreen<OKScreen>("FirstTutorial", kTutorialFile, this);
    tutorial->SetText("TUTORIAL_GLOBALMAP");
    tutorial->SetLayer(15.0f);
}

void GlobalMapScreen::FlightStep(float dt) {
    if (moveSpeed > 0.0f) {
        const float dx = targetX - x;
        const float dy = targetY - y;
        const float distance = std::hypot(dx, dy);
        const float step = moveSpeed * dt;
        // A step at least as long as what is left lands on the target, which also covers a zero
        // distance without dividing by it.
        if (step >= distance) {
            SetPosXY(targetX, targetY);
            moveSpeed = 0.0f;
        } else {
            SetPosXY(x + dx / distance * step, y + dy / distance * step);
        }
    }
    if (scaleRate > 0.0f) {
        const float increment = scaleRate * dt;
        const float current = GetAbsoluteScale();
        bool reached = false;
        if (std::fabs(targetScale - current) <= increment) {
            SetMapScale(targetScale);
            scaleRate = 0.0f;
            reached = true;
        } else {
            SetMapScale(current + increment);
        }
        // Nodes stay hidden while the scale changes; at the end of the overview flight only the
        // newest shows, and the rest wait for the reveal timer.
        HideAllNodes();
        if (reached && tutorialPending && targetScale == 1.0f) {
            if (LevelNode* newest = GetNewestNode()) newest->Show();
            OpenTutorialWhenReady();
        }
    }
}

void GlobalMapScreen::UpdateScrollCursor(float mx, float my) {
    CSpriteEntity* cursor = GetScrollCursor();
    if (!cursor) return;
    if (!arrowShown) {
        cursor->Hide();
        return;
    }
    cursor->SetPosXY(mx, my);
    if (HasFocus()) cursor->Show();
    // The angles are exact copies of EdgeScroll's constants, so the equality tests hold; 1.5 pi
    // falls through to the up arrow.
    const char* sprite = arrowAngle == 0.0f            ? "CurRight"
                         : arrowAngle == 0.5f * kPi ? "CurDown"
                         : arrowAngle == kPi        ? "CurLeft"
                                                    : "CurUp";
    hgeSprite* look = Services::Sprite(engine, sprite);
    if (look != cursor->GetSprite()) cursor->AttachSprite(look);
}

void GlobalMapScreen::Render() {
    // The picture, the nodes and the flight are entities of their own, each
    // drawn at the map's opacity.
}

}  // namespace ZOLTFramework
