/*
 * Drives the class and skill half of the hero screen. AwakeLoad copies the skill definitions,
 * reads choices and building levels from the store and places the locks; OnStart then selects the
 * stored class, which draws the screen for the first time. After that, button presses and
 * FrameStep lead to SelectClass, ChoseSkillButton or SelectSkill, which change classIndex,
 * skillIndex or a chosen option and end in Load, the common redraw. Choices stay in memory until
 * SaveAll, whereas Load reads points and price counters back from the store, so changes to those
 * must be stored before a redraw.
 */
#include "game/progression/chose_chars_manager.h"

#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "game/base/pet_ui_controller.h"
#include "game/core/game_manager.h"
#include "game/core/help.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/progression/hero_screen_parts.h"
#include "game/shop/items_shop_manager.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/settings_keys.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

using namespace HeroProgress;

constexpr Vec2 kLockSize{50, 50};
constexpr Color kLockColor{0.15f, 0.15f, 0.15f, 0.5f};
constexpr Color kChildIconColor{0.3f, 0.3f, 0.3f, 0.8f};
constexpr float kChildIconTurn = -45;
constexpr char kLockName[] = "lockImage";
constexpr char kCursorName[] = "Cursor";

/// A skill that its class's building teaches only from level 2.
bool IsLockable(int skill) {
    // The remainder is the option within its slot, so a slot's first option is never locked. With
    // three options per slot, skill 3 gives 0 and stays open, while skill 4 gives 1 and can be
    // locked.
    return skill % kOptionsPerSlot != 0;
}

/// Why a skill cannot be raised; `building` is the key of the building's name.
std::string LimitText(const Skill& skill, const std::string& building) {
    // Tested before the building, so a skill at the top level never asks for a better one.
    if (skill.lvl >= kMaxSkillLevel) return Tr("ui_skills_max");
    // A locked skill puts the building's name on a line of its own.
    const char* gap = skill.lvl == Skill::kLocked ? " \n'" : " '";
    // The closing line break matters: DrawDetails puts this text directly in front of the skill's
    // own upgrade text.
    return Fill("<color=RED>{0}{1}{2}'</color>\n", Tr("ui_skillNeedUpdateBuilding"), gap, Tr(building));
}

}  // namespace

REGISTER_COMPONENT(ChoseCharsManager, Component)

void ChoseCharsManager::OnCreated() {
    // The class waits for the start to be selected: a selection redraws the shop, which is not set up yet.
    AwakeLoad();
}

void ChoseCharsManager::AwakeLoad() {
    // Copies references, not skills: a change made through skillsDB is seen through the six named
    // arrays too. The order has to follow the class numbers, because classIndex picks the entry.
    skillsDB = {skillsWarrior, skillsArcher, skillsWizard, skillsHunter, skillsBerserker, skillsNecromancer};
    // Before the locks, which the definitions' levels would overwrite.
    FillSkills();
    LoadDefault();
    WarningWindow->SetActive(false);
}

void ChoseCharsManager::LoadDefault() {
    classIndex = ToInt(HeroProgress::CurrentClass());
    for (int hero = 0; hero < kClassCount; ++hero) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            SetChosenOption(hero, slot,
                            HeroProgress::ChosenOption(static_cast<CharacterClasses>(hero), slot));
        // Level 0 hides the class in OfferClasses, level 1 locks part of its skills, and CanLearn
        // uses the number as a ceiling for skill levels. It has to be read before the calls below
        // the loop.
        maxLvls[hero] = BuildingLevel(static_cast<CharacterClasses>(hero));
    }
    UpdateCounters();
    OfferClasses();
    LockSkills();
}

void ChoseCharsManager::LockSkills() {
    for (int hero = 0; hero < kClassCount; ++hero) {
        // Only level 1 needs locks: at level 0 the class has no visible button, and from level 2
        // its building teaches all its skills.
        if (maxLvls[hero] != 1) continue;
        for (int i = 0; i < kSkillsPerClass; ++i) {
            Skill& skill = *skillsDB[hero][i];
            if (!IsLockable(i)) continue;
            // Set on every run, even when the lock picture already exists, since FillSkills has
            // just replaced the level.
            skill.lvl = Skill::kLocked;
            // A reset sets the screen up again, and a second lock would darken the first.
            if (skill.object->Child(kLockName)) continue;
            const Ref<SceneObject> lock = CreateLockIcon(skill.object);
            // The focus cursor stays over the lock.
            const auto& children = skill.object->Children();
            // The new lock takes the cursor's place among the children and pushes the cursor one
            // further. With the cursor at 1 and the lock added at 2, the lock moves to 1 and the
            // cursor ends at 2, so it is drawn later.
            lock->SetSiblingIndex(static_cast<int>(
                std::find(children.begin(), children.end(), skill.object->Child(kCursorName).Peek()) -
                children.begin()));
        }
    }
}

Ref<SceneObject> ChoseCharsManager::CreateLockIcon(Ref<SceneObject> parent) const {
    const Ref<SceneObject> lock = Scene::CreateEmpty(kLockName, parent);
    lock->Add<UiRect>()->size = kLockSize;
    const Ref<Image> image = lock->Add<Image>();
    image->image = lockIcon;
    image->color = kLockColor;
    return lock;
}

// Load calls this for each skill on every redraw, so an existing first child is reused and no
// further icons pile up.
Ref<Image> ChoseCharsManager::CreateChildImage(Ref<SceneObject> parent, Asset<Picture> icon) const {
    Ref<SceneObject> child = parent->Child(0);
    if (!child) {
        child = Scene::CreateEmpty("icon", parent);
        child->Add<UiRect>()->anchor = Anchor::fill;
        child->SetLocalRotation(kChildIconTurn);
        child->Add<Image>();
    }
    const Ref<Image> image = child->Get<Image>();
    image->image = icon;
    // Icons start dimmed, and LightChosenSkills brightens the chosen ones later. Without a picture
    // the image turns transparent, as it would otherwise show a plain tinted rectangle.
    image->color = icon ? kChildIconColor : Color::kClear;
    return image;
}

// The options are separate fields of different enum types, so they cannot be indexed directly. The
// fold walks the tied fields with a counter and reads the one at hero * kSlotCount + slot: hero 2,
// slot 1 gives 7, which is wizardSkill_Strength. A position outside the list yields 0.
int ChoseCharsManager::ChosenOption(int hero, int slot) const {
    int option = 0;
    std::apply(
        [&, i = 0](const auto&... each) mutable {
            ((i++ == hero * kSlotCount + slot ? void(option = static_cast<int>(each)) : void()), ...);
        },
        Options(*this));
    return option;
}

// Finds the field as ChosenOption does and casts the number back to that field's own enum type.
// Only memory changes here, and a position outside the list changes nothing.
void ChoseCharsManager::SetChosenOption(int hero, int slot, int option) {
    std::apply(
        [&, i = 0](auto&... each) mutable {
            ((i++ == hero * kSlotCount + slot
                  ? void(each = static_cast<std::remove_cvref_t<decltype(each)>>(option))
                  : void()),
             ...);
        },
        Options(*this));
}

// The cast limits the assignment to the SkillData part, so whatever Skill adds to it, such as
// links into the scene, survives a repeated set-up.
void ChoseCharsManager::FillSkills() {
    for (int hero = 0; hero < kClassCount; ++hero) {
        const SkillsDataBase::Skills& definitions =
            SkillsDataBase::Load()->Of(static_cast<CharacterClasses>(hero));
        for (int i = 0; i < kSkillsPerClass; ++i)
            static_cast<SkillData&>(*skillsDB[hero][i]) = *definitions[i];
    }
}

void ChoseCharsManager::OnStart() {
    const bool hasChoiceOfPlaces = PrefStore::GetBool("catacombsBoss") || PrefStore::GetBool("cryptEndless");
    NextButton->label->SetKey(hasChoiceOfPlaces ? "ui_next" : "heroScreen_start");
    // The attribute grid takes its cells from its laid-out width.
    Interface::UpdateLayout();
    SelectClass(classIndex);
    // Set after the first SelectClass, whose click must not be heard.
    initialized = true;
}

void ChoseCharsManager::UpdateCounters() {
    CoinsText->text = Texts::Counter(PrefStore::GetInt(pref::kMoney));
    GemsText->text = Texts::Counter(PrefStore::GetInt(pref::kGems));
}

std::array<Ref<Button>, kClassCount> ChoseCharsManager::ClassButtons() const {
    return {WarriorButton, ArcherButton, WizardButton, HunterButton, BerserkerButton, NecromButton};
}

// Same order as ClassButtons and the class numbers; ColourPointsPanels and UpdateSkillPoints index
// it by class.
std::array<Ref<Text>, kClassCount> ChoseCharsManager::PointsTexts() const {
    return {warPoints, archPoints, wizPoints, huntPoints, bersPoints, necrPoints};
}

Ref<Button> ChoseCharsManager::GetCharacterButton() const {
    return HasIndex(ClassButtons(), classIndex) ? ClassButtons()[classIndex] : WarriorButton;
}

void ChoseCharsManager::OfferClasses() {
    for (int i = 0; i < kClassCount; ++i) ClassButtons()[i]->object->SetActive(maxLvls[i] > 0);
}

void ChoseCharsManager::ColourPointsPanels() {
    const std::array<std::pair<Color, Color>, kClassCount> colours = {
        std::pair{WarriorEnabled, WarriorDisabled},     std::pair{ArcherEnabled, ArcherDisabled},
        std::pair{WizardEnabled, WizardDisabled},       std::pair{HunterEnabled, HunterDisabled},
        std::pair{BerserkerEnabled, BerserkerDisabled}, std::pair{NecromancerEnabled, NecromancerDisabled}};
    for (int i = 0; i < kClassCount; ++i)
        PointsTexts()[i]->object->Parent()->Get<Image>()->color =
            i == classIndex ? colours[i].first : colours[i].second;
}

// The class is recorded in both the field and the store before anything is redrawn. The pet panel
// reads classIndex, while the attribute levels are looked up through HeroProgress::CurrentClass(),
// so redrawing earlier would show the previous class's values.
void ChoseCharsManager::SelectClass(int index) {
    if (!HasIndex(ClassButtons(), index)) return;
    Click();
    classIndex = index;
    PrefStore::SetInt(pref::kCurChar, index);
    // A skill index only has meaning within its class, so the details panel falls back to the
    // introduction.
    skillIndex = kNoSkill;
    for (int i = 0; i < kClassCount; ++i) SkillsGoDb[i]->SetActive(i == index);
    shop->UpdateSlotsScreen();
    petPanel->CheckMyPet();
    Load();
}

void ChoseCharsManager::Load() {
    const bool onlyDefaults = maxLvls[classIndex] == 1;
    for (int i = 0; i < kSkillsPerClass; ++i) {
        Skill& skill = *CurrentSkills()[i];
        skill.ReloadSkill();
        // Has to follow ReloadSkill, which may bring back a level, and precede Draw, which should
        // see the lock.
        if (onlyDefaults && IsLockable(i)) skill.lvl = Skill::kLocked;
        const Ref<Image> picture = CreateChildImage(skill.object, skill.icon);
        skill.background->image = IsSkillSelected(i) ? skillBG_selected : skillBG_def;
        skill.Draw(*picture, IsSkillSelected(i));
    }
    // Comes after the loop, because CreateChildImage has just dimmed the icons.
    LightChosenSkills();
    ColourPointsPanels();
    // Also redraws the details, the attributes and the pet panel, and moves a stranded focus.
    UpdateSkillPoints();
    for (int hero = 0; hero < kClassCount; ++hero)
        curPrice[hero] = PrefStore::GetInt(PriceKey(static_cast<CharacterClasses>(hero)), 1);
}

void ChoseCharsManager::LightChosenSkills() {
    for (int hero = 0; hero < kClassCount; ++hero) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            skillsDB[hero][SkillIndex(slot, ChosenOption(hero, slot))]
                ->object->Child(0)
                ->Get<Image>()
                ->color = Color::kWhite;
    }
}

void ChoseCharsManager::ChoseSkillButton(int index) {
    if (!HasIndex(CurrentSkills(), index)) return;
    Click();
    skillIndex = index;
    Load();
}

void ChoseCharsManager::SelectSkill() {
    // The first test catches kNoSkill, which would be an invalid index. The second keeps a skill
    // that has not been bought out of its slot.
    if (skillIndex < 0 || CurrentSkills()[skillIndex]->lvl < 1) return;
    Click();
    // Splits the index into slot and option, the reverse of SkillIndex: with three options per
    // slot, skill 7 is option 1 of slot 2.
    SetChosenOption(classIndex, skillIndex / kOptionsPerSlot, skillIndex % kOptionsPerSlot);
    Load();
}

bool ChoseCharsManager::IsSkillSelected(int index) const {
    const int slot = index / kOptionsPerSlot;
    return index == SkillIndex(slot, ChosenOption(classIndex, slot));
}

bool ChoseCharsManager::CanLearn(const Skill& skill) const {
    // The building's level is the ceiling, but never below 1, and a default skill may reach
    // kFreeDefaultLevel regardless of the building. For an ordinary skill under a level 2 building
    // the limit is 2, so level 1 can be raised and level 2 cannot. The price is not considered
    // here; BuySkillButton checks it.
    const int limit = std::max(maxLvls[classIndex], skill._default ? kFreeDefaultLevel : 1);
    return skill.lvl != Skill::kLocked && skill.lvl < std::min(limit, kMaxSkillLevel);
}

void ChoseCharsManager::DrawDetails() {
    if (skillIndex == kNoSkill) return DrawIntroduction();
    if (skillIndex < 0) return;

    const Skill& skill = *CurrentSkills()[skillIndex];
    SetShown(icon, true);
    SetShown(SelectButton, true);
    icon->image = skill.icon;
    title->text = skill.Name();
    description->text = skill.Description();
    upgrade->text = (CanLearn(skill) ? "" : LimitText(skill, buildingNames[classIndex])) + skill.Upgrage();

    const bool chosen = IsSkillSelected(skillIndex);
    // The same condition as in SelectSkill, so the button is active exactly when a press would
    // have an effect.
    SelectButton->interactable = skill.lvl >= 1;
    SelectButton->label->SetKey(chosen ? "heroScreen_selected" : "ui_slctBut");
    SelectButton->Face()->color = chosen ? skillColor_selected : skillColor_def;
    DrawBuyButton(skill);
}

void ChoseCharsManager::DrawIntroduction() {
    SetShown(icon, false);
    title->text = "";
    description->text = Tr("tutorial_baseChars");
    upgrade->text = "";
    SetShown(BuyButton, false);
    SetShown(SelectButton, false);
}

void ChoseCharsManager::DrawBuyButton(const Skill& skill) {
    SetShown(BuyButton, CanLearn(skill));
    const int cost = RaiseCost(skill.lvl);
    const std::string price = Fill(" ({0} {1})", cost, Tr("ui_skills_pointsShort"));
    // A price beyond the points is only coloured red. The button stays usable, and BuySkillButton
    // answers the press with the "Short" animation.
    BuyButton->label->text = Tr(skill.lvl == 0 ? "ui_buyBut" : "heroScreen_upgrade") +
                             (Points() < cost ? "<color=red>" + price + "</color>" : price);
}

void ChoseCharsManager::FrameStep() {
    // Read once, before the prompt can close. Asking again further down would let the press that
    // closed it count a second time, as a skill purchase.
    const bool asking = shop->IsAsking();
    if (asking) {
        if (KeyBinding::GetButtonUp_B()) shop->CloseWarning();
        if (KeyBinding::GetButtonUp_X() && IsPadInput()) shop->ConfirmPrompt();
    } else if (KeyBinding::GetButtonUp_B()) {
        GoBack();
    }
    // Leave disables NextButton, so this cannot fire again during the fade.
    if (KeyBinding::GetButtonUp(AllButtons::Pause, true) && NextButton->interactable) LoadNext();
    if (skillIndex < 0) return;
    // X belongs to an open prompt: one press confirms a purchase, and spends no points behind it.
    if (KeyBinding::GetButtonUp_X() && !asking) BuySkillButton();
    if (KeyBinding::GetButtonUp_Y()) SelectSkill();
}

void ChoseCharsManager::Click() const {
    if (initialized) SFXController::PlaySFX(UI_effect);
}

// Each press closes one layer at most, and the screen itself is left only when neither help nor a
// list is open.
void ChoseCharsManager::GoBack() {
    if (Help::IsOpen()) {
        Help::Instance->HelpClose();
    } else if (const Ref<GVUI_Controller> list = OpenList()) {
        shop->ShowShop(false);
        list->Hide();
    } else if (BackButton->interactable) {
        ButBack();
    }
}

Ref<GVUI_Controller> ChoseCharsManager::OpenList() const {
    for (const Ref<GVUI_Controller>& list : {shop->CrystalShop, shop->Shop}) {
        if (IsShown(list) && list->show) return list;
    }
    return {};
}

bool ChoseCharsManager::IsPadInput() {
    // The settings' input type, which this scene holds only as stored.
    return PrefStore::GetInt(pref::kInput) == ToInt(GameManager::InputTypes::GAMEPAD);
}

}  // namespace gm
