// The hero screen's purchases with points, and the ways out of it.

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/gui/layouts.h"
#include "game/base/pet_ui_controller.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/progression/chose_chars_manager.h"
#include "game/progression/hero_screen_parts.h"
#include "game/ui/settings_keys.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

using namespace HeroProgress;

// Added to a third of the grid's width in UpdateAttributes.
constexpr float kAttributeCellGrowth = 80;
constexpr float kAttributeCellHeight = 100;

int AttributeLevel(Attribute attribute) {
    return PrefStore::GetInt(AttributeKey(HeroProgress::CurrentClass(), attribute));
}

bool CanRaise(Attribute attribute) {
    // The level must be strictly below both limits: with a cap of 10, level 9 can still be raised
    // and level 10 cannot.
    const int level = AttributeLevel(attribute);
    return Points() >= RaiseCost(level) && level < std::min(AttributeCap(), kMaxAttributeLevel);
}

// Focus counts as stranded when nothing holds it or when it sits on a disabled button. A focused
// object that has no Button is left alone.
bool IsFocusStranded() {
    const Ref<SceneObject> focused = Interface::Focused();
    const Ref<Button> button = focused ? focused->Get<Button>() : nullptr;
    return !focused || (button && !button->interactable);
}

}  // namespace

// The store is the source here, and curPoints is overwritten from it. Whoever changes curPoints
// must save before calling this, directly or through Load, or the change is lost.
void ChoseCharsManager::UpdateSkillPoints() {
    for (int i = 0; i < kClassCount; ++i) {
        curPoints[i] = PrefStore::GetInt(PointsKey(static_cast<CharacterClasses>(i)));
        PointsTexts()[i]->text = ToText(curPoints[i]);
    }
    // These redraws come before the focus check, since they are what enables and disables the
    // buttons it looks at.
    DrawDetails();
    UpdateAttributes();
    UpdatePetsPoints();
    // Not the first control, Start, where the press after the one that spent the last point would leave.
    if (IsFocusStranded()) GetCharacterButton()->Focus();
}

void ChoseCharsManager::UpdatePetsPoints() {
    petPanel->CheckUPD();
}

void ChoseCharsManager::UpdateAttributes() {
    UpdateColorsForMainAtr(classIndex);
    // A grid laid out 900 wide gets cells of 900 / 3 + 80 = 380. The width must be settled by
    // then, which is why OnStart updates the layout before its first selection.
    atr_grid->cell = {atr_grid->object->Get<UiRect>()->LaidSize().x / 3 + kAttributeCellGrowth,
                      kAttributeCellHeight};
    for (const Attribute attribute : kAttributes) {
        const int k = ToInt(attribute);
        const int level = AttributeLevel(attribute);
        const bool canRaise = CanRaise(attribute);
        atr_SliderValues[k]->text = GainsText(attribute, attribute == MainAttribute(CurrentClass()), level);
        atr_buttons[k]->object->Child("Label")->Get<Text>()->text =
            level < kMaxAttributeLevel ? ToText(RaiseCost(level)) : "";
        atr_buttons[k]->interactable = canRaise;
        atr_buttons[k]->object->Child("Plus")->SetActive(canRaise);
        atr_buttons[k]->object->SetActive(level < kMaxAttributeLevel);
        atr_Values[k]->text = ToText(level);
        // Both casts matter: integer division would leave the bar empty at every level below the
        // maximum.
        atr_Sliders[k]->fill = static_cast<float>(level) / static_cast<float>(kMaxAttributeLevel);
    }
}

// The parameter hides the member of the same name. A number outside the classes marks no
// attribute, and all the titles turn white.
void ChoseCharsManager::UpdateColorsForMainAtr(int classIndex) {
    for (const Attribute attribute : kAttributes) {
        const int k = ToInt(attribute);
        const bool main = classIndex >= 0 && classIndex < kClassCount &&
                          attribute == MainAttribute(static_cast<CharacterClasses>(classIndex));
        atr_Titles[k]->color = atr_SliderValues[k]->color = main ? kMainAttributeColor : Color::kWhite;
    }
}

void ChoseCharsManager::UpgradeAttribute(int index) {
    if (!HasIndex(kAttributes, index) || !CanRaise(kAttributes[index])) return;
    // Paid before the level rises, because the cost is worked out from the stored level; the other
    // order would charge the price of the following level.
    AddPoints(-RaiseCost(AttributeLevel(kAttributes[index])));
    PrefStore::AddInt(AttributeKey(CurrentClass(), kAttributes[index]));
    atr_Values[index]->Get<Animator>()->SetTrigger("Up");
    UpdateSkillPoints();
}

void ChoseCharsManager::BuySkillButton() {
    if (skillIndex < 0 || !CanLearn(*CurrentSkills()[skillIndex])) return;
    Skill& skill = *CurrentSkills()[skillIndex];
    if (curPoints[classIndex] < RaiseCost(skill.lvl)) {
        Time::SetScale(1);
        // The button's card carries the animation.
        GetCharacterButton()->object->Parent()->Get<Animator>()->SetTrigger("Short");
        return;
    }
    // Uses the level before the increment, the same cost that the check above and the button's
    // label use.
    curPoints[classIndex] -= RaiseCost(skill.lvl);
    ++skill.lvl;
    skill.SaveSkill();
    ++curPrice[classIndex];
    // Must come before SelectSkill, whose Load reads points and price counters back from the store
    // and would undo the payment.
    SaveAll();
    // Puts the bought skill into its slot at once and redraws the screen; its level is now at
    // least 1, so the guard there lets it through.
    SelectSkill();
}

void ChoseCharsManager::ResetSkills(Asset<Sound> AudioPotion, bool returnPoints) {
    if (returnPoints) {
        // The refund adds the current level and then steps down, until the base level is reached.
        // From level 3 with base level 1 it gives 3 + 2 = 5 points.
        for (const Ref<Skill>& skill : CurrentSkills()) {
            // Each level gives back what it cost; a locked skill keeps its mark.
            for (; skill->lvl > skill->BaseLevel(); --skill->lvl) curPoints[classIndex] += skill->lvl;
            skill->SaveSkill();
        }
    }
    ResetChoices(CurrentClass());
    curPrice[classIndex] = 1;
    // Stores the refund and the fresh price counter before the set-up and redraw below read them
    // back.
    SaveCounters();
    // The set-up reads the choices from the store, which holds no other class's choice made since the last
    // save: those are put back so that leaving the screen still stores them.
    std::array<std::array<int, kSlotCount>, kClassCount> choices{};
    for (int hero = 0; hero < kClassCount; ++hero) {
        for (int slot = 0; slot < kSlotCount; ++slot) choices[hero][slot] = ChosenOption(hero, slot);
    }
    const int resetClass = classIndex;
    // The screen's set-up again, with the class it shows.
    AwakeLoad();
    for (int hero = 0; hero < kClassCount; ++hero) {
        // The reset class is skipped, or its old choices would overwrite the ones just reset.
        if (hero == resetClass) continue;
        for (int slot = 0; slot < kSlotCount; ++slot) SetChosenOption(hero, slot, choices[hero][slot]);
    }
    SelectClass(classIndex);
    UpdateSkillPoints();
    SFXController::PlaySFX(AudioPotion);
}

void ChoseCharsManager::GrantPoints(int points, Asset<Sound> sound) {
    // Changes the stored points; the call below then refreshes curPoints from them.
    AddPoints(points);
    UpdateSkillPoints();
    // The shop may grant points while the screen sets itself up, which stays silent.
    if (initialized) SFXController::PlaySFX(sound);
}

// Gathers the levels of the current class's chosen skills, one per slot, and leaves the formula to
// HeroProgress. The qualified call is needed because this method hides the function of the same
// name.
int ChoseCharsManager::HeroLevel() const {
    const ClassSkills& skills = skillsDB[classIndex];
    std::array<int, kSlotCount> levels{};
    for (int slot = 0; slot < kSlotCount; ++slot)
        levels[slot] = skills[SkillIndex(slot, ChosenOption(classIndex, slot))]->lvl;
    return HeroProgress::HeroLevel(CurrentClass(), levels);
}

void ChoseCharsManager::SaveAll() {
    PrefStore::SetInt(pref::kCurChar, classIndex);
    SaveCounters();
    for (int hero = 0; hero < kClassCount; ++hero) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            PrefStore::SetInt(OptionKey(static_cast<CharacterClasses>(hero), slot), ChosenOption(hero, slot));
    }
    // Choices are stored for each class, but the hero's level for the current class only.
    SaveRealLvl();
}

// Writes the copies held here over the stored values of all classes. After a direct change such as
// AddPoints, UpdateSkillPoints has to run first, or an old copy would replace the new number.
void ChoseCharsManager::SaveCounters() const {
    for (int hero = 0; hero < kClassCount; ++hero) {
        const auto heroClass = static_cast<CharacterClasses>(hero);
        PrefStore::SetInt(PointsKey(heroClass), curPoints[hero]);
        PrefStore::SetInt(PriceKey(heroClass), curPrice[hero]);
    }
}

void ChoseCharsManager::SaveRealLvl() {
    PrefStore::SetInt(LevelKey(CurrentClass()), HeroLevel());
}

void ChoseCharsManager::ButNext() {
    Click();
    LoadNext();
}

void ChoseCharsManager::LoadNext() {
    Leave("world", false);
}

void ChoseCharsManager::ButBack() {
    // Checked before the click, so a press during the fade makes no sound.
    if (!BackButton->interactable) return;
    Click();
    Leave("base", PrefStore::GetInt(pref::kCloudSync) == 1 && PrefStore::GetInt("needSync") != -1);
}

void ChoseCharsManager::WarningCancel() {
    Click();
    WarningWindow->SetActive(false);
}

void ChoseCharsManager::Leave(const std::string& scene, bool loadingScreen) {
    // NextButton doubles as the sign that leaving has begun, for both ways out, so the save and
    // the scene change happen once.
    if (!NextButton->interactable) return;
    // Both ways shut: the pad's Pause would otherwise start a second scene change during the fade.
    NextButton->interactable = BackButton->interactable = false;
    SaveAll();
    Fading::LoadScene(scene, false, loadingScreen, true);
}

void ChoseCharsManager::OnQuit() {
    PrefStore::ManualySave();
}

}  // namespace gm
