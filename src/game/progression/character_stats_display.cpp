// The figures, attribute lines and effect rows of the stats page.

#include "engine/gui/gui.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/item_effect_container.h"
#include "game/player/player_input_manager.h"
#include "game/progression/character_stats_manager.h"
#include "game/progression/hero_progress.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

using HeroProgress::Attribute;

// Added to the walking figure, in percentage points, while the bonus for being in or out of battle
// applies.
constexpr float kSituationalSpeed = 15;

bool IsMain(const Character& hero, Attribute attribute) {
    return HeroProgress::MainAttribute(hero.charClass) == attribute;
}

// The level share is a whole-number division. With base 5, level 8 and an attribute of 10, the
// result is 5 + 2 + 10 = 17, or 22 if the attribute is the main one.
float Resistance(float base, int heroLevel, int attribute, bool main) {
    return base + static_cast<float>(heroLevel / 3) + (main ? 1.5f : 1) * static_cast<float>(attribute);
}

/// The shown walking speed, by the stats page's own formula. The walk itself sums its bonus otherwise
/// (`SpeedBonus` in controller.cpp, with artifacts and the run): the game gives both, so they stay apart.
/// (m + m b / 100) / m x 100 is written as 100 + b, so that a hero frozen to a speed of 0 shows a figure.
float MovePercent(const Ref<Character>& hero) {
    const bool boosted =
        GameManager::Instance->InBattle(hero) ? hero->eff_speedInBattle : hero->eff_speedOutOfBattle;
    const float armored = 100 + (hero->Body ? hero->Body->Speed : 0);
    // The two modifiers scale only the armoured part. Armour speed 5, modifiers of 0.5 in total
    // and agility 10 give an agile class 52.5 + 7 = 59.5, or 74.5 with the situational bonus.
    return (boosted ? kSituationalSpeed : 0) + armored * hero->ctrl->speed_mod * hero->ctrl->speed_modSlowly +
           (hero->IsAgileClass() ? 0.7f : 0.5f) * static_cast<float>(hero->Att_Agility());
}

float AttackPercent(const Character& hero) {
    // A weapon speed of 1.2 and agility 10 give an agile class 100 + 60 + 6 = 166; bare hands drop
    // the 60.
    return 100 + (hero.Weapon ? 50 * hero.Weapon->SpeedAttack() : 0) +
           (hero.IsAgileClass() ? 0.6f : 0.4f) * static_cast<float>(hero.Att_Agility());
}

}  // namespace

// Needs a hero in `character` and a working copy in each skill slot, because `HeroLevel` reads the
// copies' levels. `Refresh` sees to the second by filling the slots first.
void CharacterStatsManager::UpdateStats() {
    const Character& hero = *character;
    const PlayerInputManager& hud = *PlayerInputManager::Instance;
    // Indexed by the number of the class, so the order here must follow that of the class values.
    const std::array emblems{hud.pointBgWar,  hud.pointBgArch, hud.pointBgWiz,
                             hud.pointBgHunt, hud.pointBgBers, hud.pointBgNecr};
    classIcon->image = emblems[ToInt(hero.charClass)];

    const int level = HeroLevel();
    txt_ClassTitle->text = GameManager::charClass(ToInt(hero.charClass));
    // `lvl` is the pool of unspent points; the hero's level is the sum worked out by `HeroLevel`.
    txt_PointsValue->text = ToText(hero.lvl);
    txt_lvlValue->text = ToText(level);
    txt_hpValue->text = Fill("{0} / {1}", ToInt(hero.HP), ToInt(hero.HP_max()));
    txt_mpValue->text = Fill("{0} / {1}", ToInt(hero.ST), ToInt(hero.ST_max()));
    txt_damageValue->text =
        FixedText(hero.attackDamage, 1) + " / " + FixedText(hero.Damage() + hero.WeaponDamageNormalized(), 1);
    // Armour of 250 reads as 250 and 50%; from 450 upwards the share stays at 90%.
    txt_defenceValue->text =
        FixedText(hero.ArmorDefence(), 0) + " / " + FixedText(100 * ArmorPersent(character), 1) + "%";
    // This figure grows with agility and the next with strength, each at one and a half times the
    // rate for a class whose main attribute it is.
    txt_resPoisonValue->text = ToText(Resistance(hero.PoisonMax + hero.buff_poisonResist, level,
                                                 hero.Att_Agility(), IsMain(hero, Attribute::agility)));
    txt_resPertValue->text = ToText(Resistance(hero.PertificationMax + hero.buff_stoneResist, level,
                                               hero.Att_Strength(), IsMain(hero, Attribute::strength)));
    txt_speedMove->text = FixedText(MovePercent(character), 1) + "%";
    txt_speedAttack->text = FixedText(AttackPercent(hero), 1) + "%";
}

void CharacterStatsManager::UpdateAttributes() {
    for (int i = 0; i < Count(AttributeLines()); ++i) ShowAttribute(i);
    SetShown(ButtonApply, canReset);
    SetShown(ButtonReset, canReset);

    const Ref<SceneObject> focused = Interface::Focused();
    const Ref<Button> button = focused ? focused->Get<Button>() : nullptr;
    // A purchase can make the focused button unusable, which would strand a player without a
    // pointer. The check therefore follows the loop that updates the buttons; a focused object
    // that is no button keeps the focus.
    if (!focused || (button && !button->IsUsable())) Interface::SetFocus(defSelected);
}

// One index picks the attribute, its bought value, its item bonus and its widgets, so all four
// lists must keep the same order.
void CharacterStatsManager::ShowAttribute(int index) {
    const Character& hero = *character;
    const Attribute attribute = HeroProgress::kAttributes[index];
    const int base = BaseAttribute(index);
    const int bonus = std::array{hero.Att_Endurance_Mod, hero.Att_Strength_Mod, hero.Att_Agility_Mod,
                                 hero.Att_Intelegence_Mod}[index];
    const bool main = IsMain(hero, attribute);

    const AttributeLine line = AttributeLines()[index];
    Text& label = *line.text;
    Text& value = *line.value;
    // A bonus of zero or less is left out of the label but still counts in the gains below. With 7
    // bought and 3 from items, the label adds (+3), the gains are those of 10, and the bar and
    // price go by 7.
    label.text = Tr("stats_" + EnumName(attribute)) +
                 (bonus >= 1 ? Fill("<color=#FF9900> (+{0})</color>", bonus) : "") + ":";
    value.text = HeroProgress::GainsText(attribute, main, base + bonus);
    label.color = value.color = main ? HeroProgress::kMainAttributeColor : Color::kWhite;
    const SceneObject& row = *value.object->Parent();
    row.Child("Base")->Get<Text>()->text = ToText(base);
    // The cast comes before the division, which in whole numbers would leave the bar empty until
    // the maximum.
    row.Child("Track/Bar")->Get<Image>()->fill = static_cast<float>(base) / HeroProgress::kMaxAttributeLevel;

    const int cost = HeroProgress::RaiseCost(base);
    // Two limits apply. At the present cap the price turns to a dash and the button is unusable;
    // at the final maximum the button goes away altogether.
    const bool capped = base >= HeroProgress::AttributeCap();
    line.price->text = capped ? "-" : ToText(cost);
    // The same tests as in `UpgradeAttribute`, so the button is usable just when a purchase would
    // go through.
    OfferUpgrade(*line.button, !capped && hero.lvl >= cost);
    line.button->object->SetActive(base < HeroProgress::kMaxAttributeLevel);
}

std::array<CharacterStatsManager::AttributeLine, 4> CharacterStatsManager::AttributeLines() const {
    return {AttributeLine{stats_EndText, stats_EndValue, stats_EndPrice, stats_EndButton},
            AttributeLine{stats_StrText, stats_StrValue, stats_StrPrice, stats_StrButton},
            AttributeLine{stats_AglText, stats_AglValue, stats_AglPrice, stats_AglButton},
            AttributeLine{stats_IntText, stats_IntValue, stats_IntPrice, stats_IntButton}};
}

void CharacterStatsManager::ResetSkillsContainer() {
    // Filling only adds rows, so `Initialize` empties the container first. A purchase goes through
    // `Refresh` alone and leaves these rows as they are.
    effectsContainer->DestroyChildren();
}

void CharacterStatsManager::FillSkillsContainer() {
    const Character& hero = *character;
    const auto newRow = [this] { return Scene::CreateUnder(EffectPrefab, effectsContainer); };
    for (const Asset<IEffect>& effect : hero.buffsList) {
        // A buff without this title gets no row.
        if (!effect->Custom_TitleEN.empty()) newRow()->Initialize(*effect);
    }
    for (const Asset<SO_ItemTrash>& artifact : {hero.Art1, hero.Art2, hero.Art3}) {
        // An empty artifact slot is passed over, as empty equipment slots are below.
        if (!artifact) continue;
        for (const Asset<ItemEffectArtifact>& effect : artifact->ArtEffects)
            newRow()->Initialize(*effect, true);
    }

    // An effect that is only a buff has its row among those above.
    const auto addRowsOf = [&](const auto& item) {
        if (!item) return;
        for (const auto& entry : item->effects) {
            // The enum is reached through the entry's own type, so the one lambda serves items
            // whose effects have different enums.
            if (entry->effect != decltype(entry->effect)::_addEffect) newRow()->Initialize(*entry, false);
        }
    };
    addRowsOf(hero.Head);
    addRowsOf(hero.Body);
    addRowsOf(hero.Weapon);
    addRowsOf(hero.Shield);
    addRowsOf(hero.ShieldWeapon);
}

}  // namespace gm
