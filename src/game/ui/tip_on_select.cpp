/*
 * Shows one shared tooltip for whichever control has the focus or the pointer. Each TipOnSelect
 * measures its anchor and hands its words and layout to the TipsManager, which owns the single tip
 * object and remembers in `currentSelected` whose tip it is. Without a manager the controls do
 * nothing visible.
 */
#include "game/ui/tip_on_select.h"

#include "engine/gui/gui.h"
#include "game/ui/shown.h"

namespace gm {

REGISTER_COMPONENT(TipOnSelect, Component)
REGISTER_COMPONENT(TipsManager, Component)

void TipOnSelect::ResetTempVector() {
    const Vec2 place = (customPosition ? customPosition : object)->Position();
    const Vec2 size = UiRect::Of(*object).ScreenBounds().Size();
    // A control 200 wide and 60 high puts the anchor 20 below its position and 40 to the left, or
    // 40 to the right if the tip opens leftwards.
    tempVector = place + Vec2((left ? size.x : -size.x) / 5, -size.y / 3);
}

void TipOnSelect::MeasureAll() {
    for (const Ref<TipOnSelect>& owner : Scene::FindAll<TipOnSelect>()) owner->ResetTempVector();
}

void TipOnSelect::OnPointerClick(const Pointer&) {
    if (canBeShowedByClick && OwnsTip()) {
        Show();
    } else if (TipsManager::Instance) {
        TipsManager::Instance->Disable();
    }
}

bool TipOnSelect::OwnsTip() const {
    return TipsManager::Instance && TipsManager::Instance->currentSelected == this;
}

std::string TipOnSelect::Text() const {
    return Texts::Pick(text_EN, text_RU);
}

void TipOnSelect::Show() {
    if (!TipsManager::Instance) return;
    // Measured again at each showing, since the control may have moved since the last time.
    ResetTempVector();
    TipsManager::Instance->OnObjectSelected(tempVector, this, Text(), left, useBG, customSize);
}

void TipOnSelect::Hide() {
    if (TipsManager::Instance) TipsManager::Instance->Disable();
}

/// Only a tip that shows this control's words goes with it.
void TipOnSelect::OnDisabled() {
    if (TipsManager::Instance && TipsManager::Instance->ShownText() == Text()) Hide();
}

void TipsManager::OnCreated() {
    // The first manager stays; a later one removes itself before it makes a second tip.
    if (Instance) {
        DestroyComponent();
        return;
    }
    Instance = this;
    tipBG = Scene::CreateUnder(tipTemplate, canvasTransform)->Get<Image>();
    tip = tipBG->object->GetInChildren<Text>(Search::All);
    // Taken before any tip is shown, because OnObjectSelected overwrites the size and falls back
    // to this one.
    defaultSize = UiRect::Of(*tip->object).size;
    Disable();
}

void TipsManager::OnObjectSelected(Vec2 position, Ref<TipOnSelect> tipObject, const std::string& s, bool left,
                                   bool showBG, Vec2 customSize) {
    tipBG->SetEnabled(showBG);
    tip->text = s;
    tip->align = left ? Anchor::top_right : Anchor::top_left;
    UiRect::Of(*tip->object).size = {customSize.x != 0 ? customSize.x : defaultSize.x,
                                     customSize.y != 0 ? customSize.y : defaultSize.y};
    // The pivot is the top corner on the control's side, so the tip grows away from the anchor:
    // leftwards with x at 1, rightwards with x at 0.
    UiRect::Of(*tipBG->object).pivot = Vec2(left ? 1 : 0, 1);
    tipBG->object->SetActive(true);
    tipBG->object->SetPosition(position);
    if (tipObject) currentSelected = tipObject;
}

const std::string& TipsManager::ShownText() const {
    return tip->text;
}

void TipsManager::Disable() {
    currentSelected = nullptr;
    SetShown(tipBG, false);
}

}  // namespace gm
