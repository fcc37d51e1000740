#include "engine/gui/gui.h"
#include "game/base/base_manager.h"
#include "game/base/building.h"
#include "game/base/camp_keys.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/rumble.h"

namespace gm {
namespace {

constexpr Color kAffordable{0.8f, 0.8f, 0.8f};
constexpr Color kTooDear{0.4f, 0.4f, 0.4f};

/// The part of the plan that buildings may stand in; its corners are the ends of the scrolling.
constexpr Vec2 kPlanCorner{-455, -503};
constexpr float kPlanSide = 1000;
constexpr float kScrollSpeed = 10;
constexpr float kScrollTolerance = 0.001f;

}  // namespace

void BaseManager::UpdateBuildStates() {
    for (const Ref<Building>& building : buildingsDB) building->LoadBuilding();
}

void BaseManager::InvokeUpdatebuildings() {
    UpdateBuildStates();
}

int BaseManager::GuildLevel() const {
    int sum = 0;
    for (const Ref<Building>& building : buildingsDB) sum += building->lvl;
    return sum;
}

void BaseManager::CalculateGuildLvl() {
    PrefStore::SetInt(pref::kGuildLvl, GuildLevel());
}

void BaseManager::ButtBuilding(int index) {
    Click();
    if (!HasIndex(buildingsDB, index)) return;
    temp = buildingsDB[index];
    selectedIndex = index;
    def_building = temp->object;
    if (initialized) Rumble(Haptic::light);
    FillBuildingPanel();
    temp->LoadBuilding();
    CalculateGuildLvl();
}

Ref<Button> BaseManager::BuyButton() const {
    return butBuyText->object->Parent()->Get<Button>();
}

void BaseManager::FillBuildingPanel() {
    if (!temp) return;
    if (Texts::Has(temp->Key())) {
        nameText->text = temp->Title();
    } else {
        Log::Warning("Name {} not found", selectedIndex);
    }
    descText->text = temp->Description();
    updText->text = temp->UpgradeText();
    iconImage->image = temp->icon;

    BuyButton()->object->SetActive(!temp->IsComplete());
    if (temp->IsComplete()) return;
    butBuyText->text = Tr(temp->lvl > 0 ? "ui_updBut" : "ui_buyBut");
    butPriceText->text = temp->Price() == 0 ? "0" : Texts::Grouped(temp->Price()) + " " + Tr("ui_coinsCaps");
    ShowAffordability();
}

void BaseManager::ShowAffordability() {
    if (!temp || temp->IsComplete()) return;
    BuyButton()->interactable = temp->IsAffordable();
    butBuyText->color = butPriceText->color = temp->IsAffordable() ? kAffordable : kTooDear;
}

void BaseManager::ButBuy() {
    if (temp->IsComplete() || temp->IsLocked() || !temp->IsAffordable()) return;
    Rumble(Haptic::heavy);
    PrefStore::AddInt(pref::kMoney, -temp->Price());
    temp->UpBuilding();
    // The children of a first level become available.
    UpdateBuildStates();
    ButtBuildingAnimation(selectedIndex);
    UpdateMoneyText();
    needSaving = true;
    // A purchase is on screen at once, and must not be lost if the game dies before the next save point.
    SaveProgress();
}

void BaseManager::ButtBuildingAnimation(int index) {
    GamepadSelectBuilding(index);
    temp->SizeOfIcon();
}

void BaseManager::GamepadSelectBuilding(int index) {
    const Vec2 share = (UiRect::Of(*buildingsDB.at(index)->object).pos - kPlanCorner) / kPlanSide;
    scrollRoutine.Stop();
    scrollRoutine = Run(ScrollLerp({Clamp01(share.x), Clamp01(share.y)}));
    ButtBuilding(index);
}

Routine BaseManager::ScrollLerp(Vec2 target) {
    // Kept here, since an axis that has no room to scroll never reports the target.
    Vec2 scroll = initialized ? plan->Scroll() : target;
    do {
        AWAIT(FrameEnd());
        scroll = Lerp(scroll, target, Time::RealDelta() * kScrollSpeed);
        plan->SetScroll(scroll);
    } while (Distance(scroll, target) > kScrollTolerance);
}

}  // namespace gm
