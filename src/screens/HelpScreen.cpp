/*
 * Builds a help window with one "Exit" button and a box of wrapped text, and closes itself on that
 * button. The constructor lays out the window, button and text and opens the screen. SetTextKey
 * then fills the text from a text key. The first "Exit" press closes the window, answers
 * "SetPaused" with false to the owner given at construction, and removes the screen from the
 * entity manager.
 */
#include "screens/HelpScreen.h"

#include "engine/HtmlLog.h"
#include "entities/core/EntityManager.h"
#include "entities/core/EntityServices.h"
#include "entities/widgets/CButtonEntity.h"
#include "entities/widgets/CWindowEntity.h"
#include "entities/widgets/TextEntity.h"
#include "graphics/FontRegistry.h"
#include "graphics/hgeSprite.h"

namespace Services = ZOLTFramework::Services;

namespace {

// The text's box, in which the text is wrapped.
const float kTextWidth = 300.0f;
const float kTextHeight = 230.0f;

}  // namespace

HelpScreen::HelpScreen(const std::string& screenName, ZOLTFramework::CQuestionListener* owner)
    : CScreenEntity(screenName), listener(owner) {
    SetPlayOpenSound(true);
    window = SpawnChild<ZOLTFramework::CWindowEntity>();
    window->SetSizeCentered(0.0f, 0.0f);
    window->SetSpriteName("InGameMenuWindow");
    window->SetPosXY(400.0f, 280.0f);
    window->SetDepth(0.0f);

    auto* exitButton = window->SpawnChild<ZOLTFramework::CButtonEntity>("Exit", this);
    // The button uses the picture's full width but only the top third of its height.
    if (hgeSprite* yes = Services::Sprite(engine, "ButtonYes"))
        exitButton->SetSprite("ButtonYes", 0.0f, 0.0f, yes->GetWidth(), yes->GetHeight() / 3.0f);
    else
        HtmlLog::Instance()->Error("Help window: no sprite \"ButtonYes\"; its button is not drawn.");
    exitButton->SetPosXY(0.0f, 200.0f);
    exitButton->SetDepth(2.0f);
    exitButton->SetSizeCentered(51.0f, 44.0f);
    // 13 is the Enter key's code, so Enter presses "Exit" as a click would.
    exitButton->SetHotKey(13);

    text = window->SpawnChild<TextEntity>("Text", nullptr);
    text->SetFont(FontRegistry::GetFont("Default14"));
    text->SetAlignment(0);
    // The text's box is centred across the window's picture, as the button is:
    // the picture stands about the window's point.
    text->SetPosXY(-kTextWidth * 0.5f, -170.0f);
    text->SetBox(kTextWidth, kTextHeight);
    window->OnMove();

    SetOpacity(0.0f);
    Open();
}

void HelpScreen::SetTextKey(const std::string& key) {
    const std::string value = Services::Text(engine, key);
    // size() counts bytes, not characters, so text with multi-byte characters reaches the
    // long-text spacing sooner.
    if (value.size() > kLongText) text->SetSpacing(kLongTextSpacing);
    text->SetText(value);
}

void HelpScreen::OnButtonPress(const std::string& name) {
    Services::PlaySound(engine, "OnButtonPress");
    // A closing window answers once, whatever else arrives in its last frames.
    if (name != "Exit" || answered) return;
    // Set before Close and the removal, so a press arriving during those calls already returns
    // early.
    answered = true;
    Close();
    // Tells the owner to unpause; with no owner the window only closes.
    if (listener) listener->OnAnswer("SetPaused", false);
    if (EntityManager* manager = Manager()) manager->RemoveScreen(this);
}

void HelpScreen::OnButtonOver(const std::string&) { Services::PlaySound(engine, "MouseOver"); }
