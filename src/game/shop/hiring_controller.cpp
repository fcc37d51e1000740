/*
 * Fills the card of one creature with its name, figures, prices and effects, and turns key presses
 * into clicks on its price buttons. `ShowPetStats` is the way in: it writes the texts, then hands
 * over to `ShowPrices` and `UpdateEffects`. `PetsShopScreen` decides which prices are drawn and
 * whether keys are heeded. Nothing is paid here; a price only colours its label and enables or
 * disables the button above it. The prices are compared with the funds at the time of the call, so
 * the card has to be shown again after these change.
 */
#include "game/shop/hiring_controller.h"

#include "engine/gui/gui.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/item_effect_container.h"
#include "game/mobs/mercenary_controller.h"
#include "game/mobs/mob.h"
#include "game/progression/character_stats_manager.h"
#include "game/ui/key_binding.h"

namespace gm {
namespace {

constexpr Color kAffordableColor{1, 0.7f, 0};
constexpr Color kTooDearColor{1, 0, 0};
// A mercenary's level is added to this, and the sum is then rounded in steps of 5. Level 7 makes
// 32 before rounding.
constexpr int kBaseGemPrice = 25;
/// The `speed_move` that the card calls 100%.
constexpr float kPlainSpeed = 5;

int Nearest(float value, float step) {
    return ToInt(MercenaryController::RoundToFraction(value, step));
}

std::string Line(std::string_view captionKey, const std::string& value) {
    return Tr(captionKey) + ": " + value;
}

// Both numbers are rounded with the same step, so a full bar shows two equal figures.
std::string Meter(float value, float maximum, float step) {
    return Fill("{0}/{1}", Nearest(value, step), Nearest(maximum, step));
}

// A creature that is no `Mob` has no armour to show, and its line ends after the caption's colon.
std::string Defence(Ref<Creature> creature) {
    const Mob* mob = creature->AsMob();
    if (!mob) return "";
    return Fill("{0}/{1}%", mob->Armor, FixedText(100 * CharacterStatsManager::ArmorPersent(creature), 1));
}

Button& ButtonOf(const Text& price) {
    return *price.object->Parent()->Get<Button>();
}

// Funds equal to the price are enough. Colour and button follow the same comparison and so cannot
// disagree.
void Offer(Text& label, int price, std::string shown, int funds) {
    label.text = std::move(shown);
    label.color = funds >= price ? kAffordableColor : kTooDearColor;
    ButtonOf(label).interactable = funds >= price;
}

}  // namespace

REGISTER_COMPONENT(HiringController, Component)

int HiringController::GemPrice(const Creature& mercenary) {
    return Nearest(static_cast<float>(mercenary.lvl + kBaseGemPrice), 5);
}

void HiringController::ShowPetStats(Ref<Creature> creature) {
    const Creature& shown = *creature;
    const Controller& controller = *shown.Get<Controller>();
    const bool fresh = shown.object->IsTemplate();
    icon->image = shown.icon;
    txt_Title->text = Tr("mobName_" + shown.creatureID);
    txt_Lvl->text = Line("hiring_lvl", ToText(shown.lvl));
    txt_hp->text = Line("hiring_hp", Meter(fresh ? shown.HP_max() : shown.HP, shown.HP_max(), 10));
    txt_mp->text = Line("hiring_mp", Meter(fresh ? shown.ST_max() : shown.ST, shown.ST_max(), 5));
    txt_dmg->text = Line("hiring_dmg", ShortText(shown.Damage(), 1));
    txt_def->text = Line("hiring_def", Defence(creature));
    // A speed of 6 is 6 / 5 * 100 = 120%.
    txt_spdMove->text =
        Line("hiring_spd", ToText(Nearest(controller.speed_move / kPlainSpeed * 100, 5)) + "%");
    txt_spdFight->text = Line("hiring_spdFight", ToText(controller.animSpeed * 100) + "%");
    ShowPrices(shown);
    UpdateEffects(shown.UI_stats_PetEffects);
}

void HiringController::ShowPrices(const Creature& creature) {
    // Here `mobPrice` counts gems and the gold label is left untouched. On a floor the same number
    // is the price in gold, and the gems come from `GemPrice`.
    if (PetsShopScreen) {
        Offer(*txt_PriceGems, creature.mobPrice, ToText(creature.mobPrice), PrefStore::GetInt(pref::kGems));
        return;
    }
    const int gems = GemPrice(creature);
    Offer(*txt_PriceGems, gems, Texts::Grouped(gems), PrefStore::GetInt(pref::kGems));
    // The counter may still be catching up with an earlier payment.
    const GameManager& hub = *GameManager::Instance;
    Offer(*txt_PriceGold, creature.mobPrice, Texts::Grouped(creature.mobPrice),
          SaturatingAdd(hub.curMoney, hub.moneyMod));
}

void HiringController::UpdateEffects(const std::vector<Asset<PetEffect>>& effects) {
    // The card is reused, so the previous creature's effects have to go before the new ones are
    // added.
    EffectsContainer->DestroyChildren();
    for (const Asset<PetEffect>& effect : effects)
        Scene::CreateUnder(EffectGO, EffectsContainer)->Initialize(*effect);
}

// Buttons released in the same frame lead to one click at most, and X, for gold, goes first.
void HiringController::FrameStep() {
    if (PetsShopScreen) return;
    if (KeyBinding::GetButtonUp_X()) {
        ButtonOf(*txt_PriceGold).Click();
    } else if (KeyBinding::GetButtonUp_Y()) {
        ButtonOf(*txt_PriceGems).Click();
    }
}

}  // namespace gm
