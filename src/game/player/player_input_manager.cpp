/*
 * Polls the keys, mouse or gamepad once per frame and turns them into calls on the local hero's
 * controller; on-screen buttons reach the same action methods directly. Those methods therefore
 * repeat the checks they depend on, such as whether a hero exists, instead of relying on
 * `FrameStep`. Attacks are chosen by a number worked out from class, slot and variant. Quick slots
 * share `curUsableIndex`, which is changed through `SelectSlot` so that the stored preference and
 * the icons stay in step with it.
 */
#include "game/player/player_input_manager.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/picture.h"
#include "game/base/dialogue_system.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/player/player_controller.h"
#include "game/progression/so_skill.h"
#include "game/shop/shop_stock.h"
#include "game/ui/key_binding.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"
#include "game/world/location_manager_tutorial_light.h"
#include "services/multiplayer/network.h"

namespace gm {

REGISTER_COMPONENT(PlayerInputManager, Component)

namespace {

using InputTypes = GameManager::InputTypes;
using ScreenStates = GameManager::ScreenStates;

// The values are passed to `PlayerController::Variant` and enter the attack number, so they must
// keep that method's slot order.
enum SkillSlot { kSpeed, kStrength };

// From slot 0 this covers slots 0 to 4, one for each number key below.
constexpr int kSlotSearchReach = 4;
// A key's position here is the index of the slot it uses.
constexpr Key kSlotKeys[] = {Key::digit1, Key::digit2, Key::digit3, Key::digit4, Key::digit5};

/// The local hero's controller; empty while there is no hero, or the buttons are being laid out.
Ref<PlayerController> Fighter() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero || GameManager::Instance->screenState == ScreenStates::INPUT_SETTINGS) return {};
    return hero->Get<PlayerController>();
}

int AttackNumberOf(const PlayerController& fighter, SkillSlot slot) {
    // Each class owns nine consecutive numbers, three per slot. Class number 2 with strength
    // variant 1 gives 18 + 3 + 1 = 22. Reordering the classes or the variants would change which
    // attack is made.
    return 9 * ToInt(fighter.Hero()->charClass) + 3 * slot + fighter.Variant(slot);
}

/// A weapon of another class's kind has one plain attack.
int SpeedAttackOf(const PlayerController& fighter) {
    const Character& hero = *fighter.Hero();
    if (!hero.Weapon || hero.Weapon->weaponType == hero.weaponType) return AttackNumberOf(fighter, kSpeed);
    // Indexed by weapon type, so the types must be numbered 0 to 2 in this order.
    constexpr int kByWeaponType[] = {kWarriorHumanoidBlow, kArcherStrongShot, kWizardFireball};
    return kByWeaponType[ToInt(hero.Weapon->weaponType)];
}

bool CanRoll() {
    return GameManager::Instance && GameManager::Instance->veterans >= 1;
}

}  // namespace

void PlayerInputManager::OnCreated() {
    Instance = this;
    // Starts each new instance with the speed attack marked as unused; the first call of `Attack`
    // sets it to 1.
    PrefStore::SetInt(pref::kNormalAttack, 0);
    RedScreen->color = Color::kWhite.WithAlpha(0);
}

void PlayerInputManager::Init() {
    Log::Info("Try Init PIM!");
    const Ref<Character> hero = GameManager::LocalHero();
    // Leaves `initialized` false when there is no hero yet, so a later call can still do the work;
    // once done, further calls do nothing.
    if (initialized || !hero || GameManager::Instance->screenState == ScreenStates::DEATHSCREEN) return;
    RightTopBar = object->GetInChildren<UI_RightTopBar>();

    if (!hero->usables.empty()) {
        const int stored = PrefStore::GetInt(pref::kCurUsableIndex);
        const bool kept = stored > 0 && stored < Count(hero->usables) - 1 && hero->usables[stored];
        // With no filled slot in reach the search gives -1, which is stored as "none selected".
        SelectSlot(kept ? stored : UsableGetNeighbour(0, true, true));
    }
    HP_anim = HP_bar->object->GetInParents<ClipPlayer>();
    initialized = true;
    UpdateSlots();
    UpdateBuffsList();
    UpdateSkillsIcons();
    UpdateBarsSize();
}

void PlayerInputManager::FrameStep() {
    // Taken and cleared before the early returns below, so a tap made while the game is paused is
    // dropped and does not fire on resuming.
    const bool tapped = std::exchange(spdTapped_, false);
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero || !hero->ctrl || Time::Scale() == 0 || Time::Now() <= 0) return;
    const GameManager& hub = *GameManager::Instance;
    if (hub.screenState != ScreenStates::GAME) return;

    if (!hub.UsesTouch()) {
        PollAttacks(*hero);
    } else if (spdAtck || tapped) {
        // Called each frame while the button is held; the cool-down in `Attack` sets the actual
        // pace.
        Attack(true);
    } else if (!hero->ctrl->_necroHealRoutine.IsRunning()) {
        // A finger's release is not passed on, so a breath that never began is let go here.
        hero->ctrl->necrBreathActive = false;
    }
    if (KeyBinding::GetButtonDown(AllButtons::Roll)) Roll();
    if (KeyBinding::GetButtonUp(AllButtons::NextRightMenu) && RightTopBar && !DialogueSystem::IsShowing()) {
        RightTopBar->ChangeTab(ToInt(RightTopBar->cur_state) + 1);
    }
    if (hub.inputType == InputTypes::GAMEPAD) PollGamepad(*hero);
    if (KeyBinding::GetButtonUp(AllButtons::GetTarget)) UpdateTarget();
    if (hub.inputType == InputTypes::PC) PollNumberKeys();
    ShowRollButton(*hero);
}

void PlayerInputManager::PollAttacks(const Character& hero) {
    using Tutorial = LocationManager_TutorialLight;
    const bool free = GameManager::Instance->location != Locations::tutorial;
    // A click that picks an answer in a dialogue must not also swing the weapon.
    const bool clicksAnswer = DialogueSystem::IsShowing() && Interface::IsPointerOver();
    if ((free || Tutorial::CanUse_AttackSpd) && !clicksAnswer) {
        // Tests for held, not pressed, so holding the button attacks again as soon as the
        // cool-down allows.
        if (KeyBinding::GetButton(AllButtons::Attack_Spd)) Attack(true);
        if (KeyBinding::GetButtonUp(AllButtons::Attack_Spd)) Attack(false);
    }
    if (free || Tutorial::CanUse_AttackStr) {
        // A hunter's strength attack is requested on each frame the button is held; other classes
        // get one request per press. The joint condition makes a single call on the frame of the
        // press.
        const bool repeats =
            hero.charClass == CharacterClasses::HUNTER && KeyBinding::GetButton(AllButtons::Attack_Str);
        if (repeats || KeyBinding::GetButtonDown(AllButtons::Attack_Str)) AttackStr(true);
        if (KeyBinding::GetButtonUp(AllButtons::Attack_Str)) AttackStr(false);
    }
    if (free || Tutorial::CanUse_AttackSpec) {
        if (KeyBinding::GetButtonDown(AllButtons::Attack_Spec)) Block(true);
        if (KeyBinding::GetButtonUp(AllButtons::Attack_Spec)) Block(false);
    }
}

void PlayerInputManager::PollGamepad(const Character& hero) {
    // Retried each frame until an item turns up. `MoveToSlot` ignores -1, so the preference is not
    // rewritten while the slots are empty.
    if (curUsableIndex == -1) MoveToSlot(UsableGetNeighbour(0, true, true));
    // An open dialogue takes these buttons to pick its answer.
    if (!DialogueSystem::IsShowing()) PollSlotButtons();

    const Vec2 stick = Input::RightStick();
    // The stick switches between targets but does not acquire a first one; without a target it
    // turns the hero instead, in `PlayerController::Aim`.
    if (stick != Vec2() && hero.ctrl->playerTarget) hero.ctrl->SetTarget(stick);
}

void PlayerInputManager::PollSlotButtons() {
    if (curUsableIndex != -1 && KeyBinding::GetButtonDown(AllButtons::UseItem)) {
        UseSlotButton(curUsableIndex);
        // Goes back to the lowest filled slot, whichever was used, or to -1 when none is left.
        SelectSlot(UsableGetNeighbour(0, true, true));
    }
    // The search skips gaps but does not wrap: with slots 0 and 3 filled, going back from 3
    // reaches 0, and going back from 0 stays there.
    if (KeyBinding::GetButtonDown(AllButtons::PrevSlot))
        MoveToSlot(UsableGetNeighbour(curUsableIndex, true, false));
    if (KeyBinding::GetButtonDown(AllButtons::NextSlot))
        MoveToSlot(UsableGetNeighbour(curUsableIndex, false, true));
}

void PlayerInputManager::PollNumberKeys() {
    if (DialogueSystem::IsShowing()) return;
    for (int slot = 0; slot < Count(kSlotKeys); ++slot) {
        // `at` is reached only after a key press, and throws if that key has no button in
        // `usSlots`.
        if (Input::WasPressed(kSlotKeys[slot]) && IsShown(usSlots.at(slot))) UseSlotButton(slot);
    }
}

/// The button comes with the hero's first step, and goes once the hero has come to rest.
void PlayerInputManager::ShowRollButton(const Character& hero) {
    // `_direction` is what the player asks for, `Direction()` is the controller's own movement.
    // When input stops, `wanted` turns false at once, but the button stays until `Direction()` is
    // zero too.
    const bool wanted = CanRoll() && hero.Get<PlayerController>()->_direction != Vec2();
    if (wanted != IsShown(JerkButton)) SetShown(JerkButton, CanRoll() && hero.ctrl->Direction() != Vec2());
}

void PlayerInputManager::SpdAttackPress(bool press) {
    spdAtck = press;
    // Accumulates, so a press and release between two frame steps leave `spdAtck` false but the
    // tap remembered for the next `FrameStep`.
    spdTapped_ |= press;
}

void PlayerInputManager::Attack(bool press) {
    const Ref<PlayerController> fighter = Fighter();
    if (!fighter) return;
    // Written only on the first use, not on each frame that the button is held.
    if (!normalAttack) PrefStore::SetInt(pref::kNormalAttack, 1);
    normalAttack = true;

    if (!press) {
        // Only the breath needs a release. The class's own attack number is tested, not the
        // weapon's, so a breath still ends if the weapon was changed meanwhile.
        if (AttackNumberOf(*fighter, kSpeed) == kNecromancerBreath) fighter->Necr_AttackSpd_Health(false);
        return;
    }
    // With an `attackCD` of 0.5, an attack at 10.0 makes this refuse presses up to and including
    // 10.5.
    if (Time::Now() <= fighter->nextAttack) return;
    if (const int attack = SpeedAttackOf(*fighter); attack == kNecromancerBreath) {
        fighter->Necr_AttackSpd_Health(true);
    } else {
        fighter->Attack(attack);
    }
    fighter->nextAttack = Time::Now() + fighter->Hero()->attackCD;
}

void PlayerInputManager::AttackStr(bool press) {
    const Ref<PlayerController> fighter = Fighter();
    // The on-screen button calls this directly, so the pause test in `FrameStep` does not cover
    // it.
    if (!fighter || Time::Scale() == 0) return;
    const Character& hero = *fighter->Hero();
    const int attack = AttackNumberOf(*fighter, kStrength);

    if (!press) {
        if (attack == kBerserkerSpin) fighter->BersRotateAttackLoop(false);
    } else if (hero.Shield && hero.Shield->itemClass == ItemsClasses::Alternative) {
        // An alternative item in the shield hand replaces the class's strength attack; if it is
        // not a crossbow, the press does nothing.
        if (hero.Shield->type == SO_ItemShield::Types::CrossBow) fighter->Attack(kHunterBolt);
    } else if (hero.charClass != CharacterClasses::NECROM) {
        fighter->Attack(attack);
    } else if (fighter->staing != 0) {
        // The clip's event places the rune.
        fighter->anim->SetTrigger("hunterSpec");
    }
}

void PlayerInputManager::Block(bool press) {
    const Ref<PlayerController> fighter = Fighter();
    if (!fighter) return;
    blockWasPressed = press;

    // Indexed by class number, so the order must follow `CharacterClasses`.
    constexpr std::array<void (Controller::*)(bool), kClassCount> kSpecials{
        &Controller::Block,         &Controller::ArchSpecial,      &Controller::WizSpecial,
        &Controller::HunterSpecial, &Controller::BersSpecFunction, &Controller::NecrSpecial};
    const Asset<SO_Skill>& granted = fighter->customSkill_Spec;
    // A skill granted by an item brings the special of the class it comes from, whatever the
    // hero's own class is.
    const int heroClass = ToInt(granted ? granted->defaultClass : fighter->Hero()->charClass);
    (*fighter.*kSpecials.at(heroClass))(press);
}

void PlayerInputManager::Roll() {
    const Ref<PlayerController> fighter = Fighter();
    // Only the unlock and the hero's presence are tested here; stamina, `canMove` and direction
    // are checked in `PlayerController::Roll`.
    if (fighter && CanRoll() && fighter->object->IsActive()) Network::Call(*fighter, Peers::all, "Roll");
}

void PlayerInputManager::UpdateTarget(std::optional<Vec2> offset) {
    const Ref<PlayerController> fighter = Fighter();
    if (!fighter) return;
    fighter->UpdTarget(offset.value_or(Vec2()));
    SFXController::PlaySFX(targetSound);
}

int PlayerInputManager::UsableGetNeighbour(int index, bool left, bool right) {
    const Ref<Character> hero = GameManager::LocalHero();
    const auto filled = [&](int slot) {
        return hero && HasIndex(hero->usables, slot) && hero->usables[slot];
    };
    // A search to both sides begins at `index` itself. The right side is tried first, so from an
    // empty slot 2 with 1 and 3 filled the result is 3. Indexes beyond the ends count as empty.
    for (int distance = left != right ? 1 : 0; distance <= kSlotSearchReach; ++distance) {
        if (right && filled(index + distance)) return index + distance;
        if (left && filled(index - distance)) return index - distance;
    }
    return -1;
}

void PlayerInputManager::MoveToSlot(int index) {
    if (index != -1) SelectSlot(index);
}

// Accepts -1 to select nothing; use `MoveToSlot` where a failed search should change nothing.
void PlayerInputManager::SelectSlot(int index) {
    curUsableIndex = index;
    PrefStore::SetInt(pref::kCurUsableIndex, index);
    UpdateSlots();
}

void PlayerInputManager::UseSlotButton(int index) {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero || hero->HP == 0) return;
    // The local reference keeps the item usable below after the inventory and the slot have let go
    // of it.
    const Asset<SO_ItemUsable> item = HasIndex(hero->usables, index) ? hero->usables[index] : nullptr;
    if (item && !item->passive) {
        hero->AddEffect(item->effect, true);
        SFXController::PlaySFX(item->useSound);
        ShopStock::SpendFromKit(*item, 1);
        // A count of 3 falls to 2 and the item stays; a count of 1 falls to 0 and the item leaves
        // both the inventory and its slot.
        if (--item->count < 1) {
            RemoveFirst(hero->inventory, item);
            hero->usables[index] = nullptr;
            // The slot has to be emptied first, or the search, which starts at `index`, would find
            // the spent item again. With no selection, as when only number keys are used, none is
            // made.
            if (curUsableIndex != -1) SelectSlot(UsableGetNeighbour(index, true, true));
        }
    }
    // Needed even if nothing was removed, so that the slots show the lower count.
    UpdateSlots();
}

}  // namespace gm
