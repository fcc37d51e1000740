/*
 * Shows a skill button's state and a stat row's numbers from values that the caller has set or
 * passes in; nothing here reads or spends points.
 */
#include "game/progression/hero_screen_parts.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr Color kLockedSkillColor{0, 0, 0, 0.7f};
constexpr Color kUnlearntSkillColor{0.05f, 0.05f, 0.05f, 0.7f};
constexpr Color kLearntSkillColor{0.55f, 0.55f, 0.55f, 0.7f};
constexpr float kLevelFontSize = 25;
constexpr float kChosenLevelFontSize = 30;

}  // namespace

REGISTER_COMPONENT(Skill, Component)
REGISTER_COMPONENT(UpgradeRow, Component)

void Skill::Draw(Image& picture, bool chosen) {
    // Above 0 is learnt, 0 is not learnt yet, and a negative level such as kLocked is locked.
    picture.color = lvl > 0 ? kLearntSkillColor : lvl == 0 ? kUnlearntSkillColor : kLockedSkillColor;
    level->text = lvl > 0 ? ToText(lvl) : "";
    level->fontSize = chosen ? kChosenLevelFontSize : kLevelFontSize;
}

void UpgradeRow::Show(int level, int maxLevel, bool canRaise) {
    value->text = ToText(level);
    cost->text = ToText(HeroProgress::RaiseCost(level));
    // The casts keep the fraction: level 5 of 20 fills 0.25, where integer division would give 0.
    // maxLevel must be above 0.
    bar->fill = static_cast<float>(level) / static_cast<float>(maxLevel);
    button->interactable = canRaise;
    button->object->SetActive(level < maxLevel);
    plus->SetActive(canRaise);
}

void UpgradeRow::PlayRaise() {
    value->Get<Animator>()->SetTrigger("Up");
}

}  // namespace gm
