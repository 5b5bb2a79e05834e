/*
 * A mini-game screen built from an XML file. The constructor reads the file, or falls back to an
 * empty MiniGame root, places an optional background sprite and notes the resource group that the
 * destructor releases. Finish adds the SolveLater, Skip and Ok buttons as MiniGameStyle lays them
 * out, opens the screen and calls AfterBuild. OnButtonPress settles the result state and starts
 * the close. EndStep waits until the screen has faded fully out, reports the result once to the
 * listener as a level event and removes the screen. The hooks BeforeButton, OnSkip, OnGameButton,
 * OnEnded and AfterBuild are called at these points.
 */
#include "minigames/MiniGameScreen.h"
#include "scene/LevelEvents.h"

#include <algorithm>

#include "engine/EngineContext.h"
#include "engine/HtmlLog.h"
#include "entities/core/CSpriteEntity.h"
#include "entities/core/EntityManager.h"
#include "entities/core/EntityServices.h"
#include "entities/effects/CAnimationEffector.h"
#include "entities/widgets/CButtonEntity.h"
#include "entities/widgets/TextEntity.h"
#include "graphics/FontRegistry.h"
#include "graphics/hgeResourceManager.h"
#include "graphics/hgeSprite.h"
#include "scene/LiveGroups.h"
#include "scene/ShowScorePopup.h"

using ZOLTFramework::CAnimationEffector;
using ZOLTFramework::CButtonEntity;
using ZOLTFramework::CSpriteEntity;
namespace Services = ZOLTFramework::Services;

MiniGameScreen::MiniGameScreen(const std::string& path, ZOLTFramework::CQuestionListener* level,
                               const MiniGameStyle& gameStyle)
    : CScreenEntity(path), listener(level), style(gameStyle) {
    // A file that loads but has no root is treated like a failed load.
    if (document.Load(path) && document.GetRoot()) {
        root = document.GetRoot();
    } else {
        LogError("the mini-game file cannot be read");
        root = new XMLDocument::XMLElement("MiniGame");
    }
    const std::string backgroundName = root->GetStringAttribute("Background");
    if (!backgroundName.empty()) {
        float bx = 449.0f, by = 300.0f;
        // Without readBackgroundXY the file's BackgroundX and BackgroundY are ignored.
        if (style.readBackgroundXY) {
            bx = root->GetFloatAttribute("BackgroundX", bx);
            by = root->GetFloatAttribute("BackgroundY", by);
        }
        background = MakeSprite(backgroundName, this, "background");
        if (background) {
            background->SetDepth(-100.0f);
            background->SetAbsolutePosition(bx, by);
        }
    }
    // -1 means no resource group; the destructor releases only a group that was set.
    resGroup = root->GetIntAttribute("res_group", -1);
}

MiniGameScreen::~MiniGameScreen() {
    // The group is released only while an engine is attached.
    if (resGroup != -1 && engine)
        LiveGroups::Release(engine->GetResourceManager(), resGroup, "Mini-game " + HtmlLog::Shown(name));
}

void MiniGameScreen::LogError(const std::string& text) const {
    HtmlLog::Instance()->Error("Mini-game " + HtmlLog::Shown(name) + ": " + text);
}

void MiniGameScreen::LogWarning(const std::string& text) const {
    HtmlLog::Instance()->Warning("Mini-game " + HtmlLog::Shown(name) + ": " + text);
}

void MiniGameScreen::PlaySound(const std::string& sound) { Services::PlaySound(engine, sound); }

// Logs and returns nullptr when the sprite is missing; a null parent spawns the sprite under this
// screen.
CSpriteEntity* MiniGameScreen::MakeSprite(const std::string& sprite, CEntity* parent, const char* what) {
    hgeSprite* look = Services::Sprite(engine, sprite);
    if (!look) {
        LogError("no sprite \"" + HtmlLog::Shown(sprite) + "\" for the " + what);
        return nullptr;
    }
    auto* entity = (parent ? parent : this)->SpawnChild<CSpriteEntity>();
    entity->SetSpriteCopy(*look);
    return entity;
}

CButtonEntity* MiniGameScreen::MakeButton(const std::string& message, const MiniGameButtonSpec& spec) {
    auto* button = SpawnChild<CButtonEntity>(message, static_cast<CButtonListener*>(this));
    button->SetPosXY(spec.x, spec.y);
    button->SetDepth(spec.depth);
    if (hgeSprite* look = Services::Sprite(engine, spec.sprite)) {
        float tx = 0.0f, ty = 0.0f, w = 0.0f, h = 0.0f;
        look->GetTextureRect(&tx, &ty, &w, &h);
        // A stacked look holds three frames one above another, so one frame is a third of the
        // height: a texture 90 high gives frames 30 high.
        const float frameHeight = spec.looksStacked ? h / 3.0f : h;
        button->SetSprite(spec.sprite, tx, ty, w, frameHeight);
        // Width is 90% of the texture's and height a third of its height: a 200×90 texture gives
        // 180×30.
        button->SetSizeCentered(w * 0.9f, h / 3.0f);
    } else {
        LogError("no sprite \"" + spec.sprite + "\" for the button " + message);
        // A missing sprite still yields a button, with zero size and no look.
        button->SetSizeCentered(0.0f, 0.0f);
    }
    // The caption is a child, so it moves with the button.
    auto* caption = button->SpawnChild<TextEntity>("", nullptr);
    caption->SetText(Services::Text(engine, spec.captionKey));
    caption->SetFont(FontRegistry::GetFont("Default14"));
    caption->SetTextScale(spec.captionScale);
    if (spec.hasTracking) caption->SetTracking(spec.tracking);
    caption->SetPosXY(spec.captionX, spec.captionY);
    caption->SetDepth(spec.captionDepth);
    return button;
}

void MiniGameScreen::Finish() {
    solveLaterButton = MakeButton("SolveLater", style.solveLater);
    // The attribute's presence alone hides the button, whatever its value.
    if (style.puzzleExtras && root->HasAttribute("NoSolveLaterButton")) HideButton(solveLaterButton, true);
    skipButton = MakeButton("Skip", style.skip);
    okButton = MakeButton("Ok", style.ok);
    // Ok stays hidden and paused until ShowOkButton.
    HideButton(okButton, true);

    SetOpacity(style.startOpacity);
    Open();
    AfterBuild();
}

void MiniGameScreen::HideButton(CButtonEntity* button, bool pause) {
    if (!button) return;
    button->Hide();
    if (pause) button->Pause();
}

bool MiniGameScreen::IsOkShown() const {
    return okButton && okButton->IsEnabled() && okButton->IsAlive() && !okButton->IsHidden();
}

void MiniGameScreen::ShowOkButton() {
    if (!okButton) return;
    // With keepShownOk an Ok already shown is not animated again.
    if (style.keepShownOk && IsOkShown()) return;
    // The pulse-only style hides Skip but leaves SolveLater shown.
    if (style.okPulseOnly) {
        HideButton(skipButton, true);
    } else {
        HideButton(skipButton, true);
        HideButton(solveLaterButton, true);
    }
    okButton->Show();
    okButton->Resume();
    // Each call adds a new effector to the button.
    auto* effector = okButton->SpawnChild<CAnimationEffector>();
    if (style.okPulseOnly) {
        const float m = std::max(okButton->GetScaleX(), okButton->GetScaleY());
        // Scales from the button's current scale m up to 1.5 and back twice, between key times 0
        // and 1.4.
        const float keys[][2] = {{0.0f, m}, {0.3f, m}, {0.6f, 1.5f}, {0.9f, m}, {1.2f, 1.5f}, {1.4f, m}};
        for (const auto& key : keys) effector->AddKey(CAnimationEffector::TRACK_SCALE, key[0], key[1]);
    } else {
        const float keys[][2] = {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.6f, 1.5f}, {0.9f, 1.2f}, {1.2f, 1.5f}, {1.4f, 1.0f}};
        for (const auto& key : keys) effector->AddKey(CAnimationEffector::TRACK_SCALE, key[0], key[1]);
        // The button drops in from y 610 to its own y during the first 0.3 of the animation.
        effector->AddKey(CAnimationEffector::TRACK_Y, 0.0f, 610.0f);
        effector->AddKey(CAnimationEffector::TRACK_Y, 0.3f, okButton->GetY());
    }
    effector->Prepare();
}

void MiniGameScreen::GotFocus() {
    if (style.puzzleExtras) HtmlLog::Instance()->Info("Puzzle screen gained focus");
    CScreenEntity::GotFocus();
    Resume();
}

// paidItems adds up every payment; the popup shows this one.
void MiniGameScreen::PayItems(int points, float atX, float atY) {
    paidItems += points;
    ShowScorePopup(float(points), atX, atY, listener, this, "", SCORE_ITEM);
}

void MiniGameScreen::OnOpened() {
    // Asks the level to show its help once the screen is open.
    if (listener) listener->OnQuestion(LevelEvents::kShowHelp, "");
}

void MiniGameScreen::OnButtonOver(const std::string&) { PlaySound("MouseOver"); }

void MiniGameScreen::OnButtonPress(const std::string& message) {
    // Once a close has started the result is settled: a late press (Skip in the
    // fade-out after "SolveLater", say) must not change it.
    if (closeStarted || reported) return;
    BeforeButton(message);
    PlaySound("OnButtonPress");
    if (message == "SolveLater") {
        Close();
        closeStarted = true;
        // Only SolveLater sets the state here; Ok leaves it as it was, so EndStep reports whatever
        // the game had set.
        state = kMiniGameSolveLater;
        PlaySound("OnMiniGameSolveLater");
    }
    if (message == "Ok") {
        Close();
        closeStarted = true;
    }
    // Skip does not mark the close as started here; OnSkip decides what follows.
    if (message == "Skip") OnSkip();
    // Called for every press that got this far, the three standard buttons included.
    OnGameButton(message);
}

bool MiniGameScreen::EndStep() {
    // Runs only after the fade-out has reached zero opacity, and only once.
    if (reported || GetAbsoluteOpacity() != 0.0f) return false;
    reported = true;
    OnEnded();
    std::string result;
    if (state == kMiniGameSolved) result = LevelEvents::kMiniGameFinished;
    // A skip whose solution had not finished showing is a skip all the same.
    if (state == kMiniGameSkipped || state == kMiniGameSkipping) result = LevelEvents::kMiniGameSkip;
    if (state == kMiniGameSolveLater) result = LevelEvents::kMiniGameSolveLater;
    // No report when the state is none of the three results, or there is no listener.
    if (!result.empty() && listener) listener->OnQuestion(result, name);
    Pause();
    // Without a manager the screen is not removed, only paused and moved.
    if (EntityManager* manager = Manager()) manager->RemoveScreen(this);
    SetPosXY(5000.0f, 5000.0f);  // also moves the children (OnMove)
    return true;
}
