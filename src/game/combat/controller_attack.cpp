/*
 * Turns an attack number into a set of modifiers and an animation trigger on the Controller.
 * Attack sends the number to the peers, where AttackRPC checks the sender and the cooldown and
 * hands it to a short-lived AttackStart. That resets the modifiers, finds the class by the range
 * the number falls in and starts the clip. No damage is dealt here: the modifiers stay on the
 * controller for the code that lands the hit, as Impale does with attackDamageMod.
 * ReleaseHeldSkills ends the skills that last beyond one clip.
 */
#include "engine/animation/animator.h"
#include "engine/gui/texts.h"
#include "game/combat/hit_rules.h"
#include "game/mobs/ai_controller.h"
#include "game/player/player_controller.h"
#include "game/ui/popup_colors.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;

// In seconds, counted from the attack; long enough for the sniper shot to find stealth still on.
constexpr float kStealthLingers = 0.5f;

/// Sets the modifiers and the trigger of one attack number.
class AttackStart {
public:
    // Vigour is settled once, before the attack changes anything. Stamina must exceed one attack
    // price for the full value of 1; exactly one price counts as tired.
    explicit AttackStart(Controller& controller)
        : ctrl(controller), vigour(ctrl._creature->ST > ctrl._creature->attackSTPrice ? 1 : kTiredBonus) {}

    void Apply(int number) {
        // Must come first, or an attack that sets only some modifiers would inherit the rest from
        // the one before.
        ResetModifiers();
        // Each test relies on the ones above it having failed, so the first numbers of the classes
        // must stay in ascending order. Only the lowest range differs between monsters and heroes.
        if (number < kArcherShot) return ctrl.AsAI() ? MonsterMelee(number) : Warrior(number);
        if (number < kWizardFireball) return Archer(number);
        if (number < kHunterThrust) return Wizard(number);
        if (number < kBerserkerSlowingBlow) return Hunter(number);
        if (number < kNecromancerSphere) return Berserker(number);
        Necromancer(number);
    }

private:
    void ResetModifiers() {
        ctrl.attackDamageMod = ctrl.attackStunningMod = ctrl.attackDistanceMod = ctrl.attackSpeedMod = 1;
        // Starts from the creature's own range bonus, which is why the attacks below multiply
        // rangeMod instead of setting it.
        ctrl.rangeMod = ctrl._creature->rangeMod + 1;
        ctrl.multiArch = ctrl.arrowThroughs = 1;
        ctrl.stunAttack = false;
    }

    /// Whether stamina exceeds that many attack prices; tells the player when not.
    bool Affords(float prices) {
        // Strictly more is needed, so stamina of exactly the price is refused. Nothing is paid
        // here.
        const bool affords = ctrl._creature->ST > prices * ctrl._creature->attackSTPrice;
        if (!affords) ctrl.NoMana();
        return affords;
    }

    void Play(std::string_view trigger) { ctrl.anim->SetTrigger(std::string(trigger)); }

    /// A quick attack, whose damage grows with its level.
    void Quick(std::string_view trigger, float level, float perLevel) {
        // Tiredness scales only the bonus, never the base of 1. Level 10 at 0.03 per level with
        // full vigour gives 1.3.
        ctrl.attackDamageMod = level * perLevel * vigour + 1;
        Play(trigger);
    }

    /// Hostile monsters wind up slowly, so that a player can react.
    std::string_view SwingTrigger() {
        const Ref<AIController> ai = ctrl.AsAI();
        // Bosses, humans and monsters with defaultAttackAnimation swing at the usual pace, and so
        // does anything without an AIController.
        const bool slow = ai && !IsBossController(ctrl) && !ai->defaultAttackAnimation &&
                          ctrl._creature->faction != c::Factions::Human;
        return slow ? "AttackSlow" : "Attack";
    }

    void Warrior(int number) {
        switch (number) {
            case kWarriorHumanoidBlow: return Quick(SwingTrigger(), ctrl.warSpAtck1, 0.03f);
            case kWarriorUndeadBlow: return Quick(SwingTrigger(), ctrl.warSpAtck2, 0.03f);
            case kWarriorBleedingBlow: return Quick(SwingTrigger(), ctrl.warSpAtck3, 0.03f);
            case kWarriorHeavyBlow:
                if (!Affords(1)) return;
                // Level 10 gives 0.5 + 1.85 = 2.35 times the damage.
                ctrl.attackDamageMod = ctrl.warStrAtck1 * 0.05f + 1.85f;
                return Play("AttackStr");
            case kWarriorShieldBash:
                // Shares the archer's blast clip; ExplosionEvent then sorts out the warrior by
                // class and performs the bash.
                if (Affords(1.4f)) Play("ArchExpl");
                return;
            case kWarriorShieldThrow:
                // While shieldThrowTemp is set, the same attack number calls the shield back, and
                // no stamina is asked for.
                if (ctrl.shieldThrowTemp) return ctrl.ShieldThrowReturns();
                if (Affords(1)) Play("Arch");
                return;
        }
    }

    /// Monsters have a wide blow and a full circle where a hero uses the shield.
    void MonsterMelee(int number) {
        switch (number) {
            case kWarriorShieldBash:
                // At level 10 the wide blow deals 2 times the damage at 1.45 times the range.
                // Monsters are not asked for stamina here.
                ctrl.attackSpeedMod = 1.4f;
                ctrl.attackDamageMod = ctrl.warStrAtck2 * 0.05f + 1.5f;
                ctrl.rangeMod *= ctrl.warStrAtck2 * 0.03f + 1.15f;
                return Play("AttackStr");
            case kWarriorShieldThrow:
                // At level 10 the circle deals 2.1 times the damage at 1.57 times the range, while
                // attackStunningMod falls to 0.5.
                ctrl.attackDistanceMod = 0;
                ctrl.attackDamageMod = ctrl.warStrAtck3 * 0.05f + 1.6f;
                ctrl.attackStunningMod = 0.6f - 0.01f * ctrl.warStrAtck3;
                ctrl.rangeMod *= ctrl.warStrAtck3 * 0.03f + 1.27f;
                return Play("Attack360");
            // The remaining blows are the same for monsters and heroes, apart from the trigger
            // that SwingTrigger picks.
            default: return Warrior(number);
        }
    }

    void Archer(int number) {
        switch (number) {
            case kArcherShot: return Play("Arch");
            case kArcherQuickShot:
                // The gain per level drops from 0.05 to 0.03 at level 15, and with full vigour
                // both formulas meet there at 1.85. Level 14 gives 1.8 and level 20 gives 2.
                ctrl.attackSpeedMod = ctrl.archSpAtck2 < 15
                                          ? ctrl.archSpAtck2 * 0.05f * vigour + 1.1f
                                          : (ctrl.archSpAtck2 * vigour - 15) * 0.03f + 1.85f;
                return Play("Arch");
            case kArcherFan:
                // Monsters fire a plain single shot under this number, as multiArch stays at the 1
                // set by the reset.
                if (ctrl.AsPlayer()) {
                    ctrl.attackSpeedMod = 0.75f;
                    ctrl.multiArch = ctrl.archSpAtck3 < 10 ? 3 : ctrl.archSpAtck3 < 20 ? 5 : 7;
                }
                return Play("Arch");
            case kArcherStrongShot:
                if (!Affords(2)) return;
                ctrl.attackSpeedMod = 1.15f;
                return Play("ArchStr");
            case kArcherSniperShot:
                if (!Affords(2)) return;
                // The bonus needs stealth to be on at this moment, which holds because AttackRPC
                // delays AlphaOff instead of calling it at once. Level 10 gives 1.5.
                if (ctrl.stealth) ctrl.attackDamageMod = 1 + ctrl.archStrAtck2 * 0.05f;
                ctrl.attackStunningMod = 1.3f;
                ctrl.attackSpeedMod = 0.7f;
                ctrl.stealthDamageMod = 2;
                return Play("ArchStr");
            case kArcherPiercingShot:
                if (!Affords(2)) return;
                ctrl.arrowThroughs = 2;
                return Play("ArchStr");
        }
    }

    void Wizard(int number) {
        // Numbers below kWizardShield use the quick clip, those from there up to kWizardPuddles
        // the strong one, and higher ones start nothing.
        if (number <= kWizardPuddles) Play(number < kWizardShield ? "WizAtckSpd" : "WizStr");
    }

    void Hunter(int number) {
        switch (number) {
            case kHunterThrust: return Quick("attackForward", ctrl.huntSpAtck1, 0.05f);
            case kHunterBloodThrust: return Quick("attackForward", ctrl.huntSpAtck2, 0.03f);
            case kHunterFinisher:
                // Quick sets only the damage, so the range has to be raised separately. Level 10
                // gives 1.45 times the range and 1.5 times the damage.
                ctrl.rangeMod *= ctrl.huntSpAtck3 * 0.03f + 1.15f;
                return Quick("AttackStr", ctrl.huntSpAtck3, 0.05f);
            case kHunterBolt:
            case kHunterSlowingBolt: return Play("Arch");
            case kHunterVolley:
                if (Affords(1.5f)) Play("ArchStr");
                return;
        }
    }

    void Berserker(int number) {
        switch (number) {
            case kBerserkerSlowingBlow:
                // Level 10 with full vigour gives a chance of 0.3 + 0.15 = 0.45; when tired only
                // the 0.3 shrinks.
                ctrl.slowlyChance = ctrl.bersSpAtck1 * 0.03f * vigour + 0.15f;
                return Quick(SwingTrigger(), ctrl.bersSpAtck1, 0.05f);
            case kBerserkerMarkingBlow:
                ctrl.defenceDebuffChance = ctrl.bersSpAtck2 * 0.03f * vigour + 0.15f;
                return Quick(SwingTrigger(), ctrl.bersSpAtck2, 0.04f);
            case kBerserkerDrainingBlow: return Quick(SwingTrigger(), ctrl.bersSpAtck3, 0.06f);
            // The spin sets no trigger here; it runs as a loop until it is called with false, as
            // ReleaseHeldSkills does.
            case kBerserkerSpin: return ctrl.BersRotateAttackLoop(true);
            // The same trigger as the archer's stealth; ChangeAlpha recognises the berserker and
            // starts the dash.
            case kBerserkerDash: return Play("DarkOn");
            case kBerserkerWideBlow:
                ctrl.attackSpeedMod = 0.8f;
                // Level 10 gives 1.75 times the damage and 1.28 times the range.
                ctrl.attackDamageMod = ctrl.bersStrAtck3 * 0.05f + 1.25f;
                ctrl.rangeMod *= ctrl.bersStrAtck3 * 0.02f + 1.08f;
                return Play("AttackStr");
        }
    }

    void Necromancer(int number) {
        // The souls too grow with the sphere's level here; their own level counts when they are cast.
        if (number == kNecromancerSphere) Quick("WizAtckSpd", ctrl.necrSpAtck1, 0.02f);
        if (number == kNecromancerSoul) Quick("WizAtckSpd", ctrl.necrSpAtck1, 0.03f);
    }

    // Must stay declared before vigour, whose initialiser reads through it.
    Controller& ctrl;
    const float vigour;
};

}  // namespace

void Controller::Attack(int index) {
    Network::Call(*this, Peers::all, "AttackRPC", index);
}

void Controller::AttackRPC(int index) {
    // A call from a peer that does not own this controller is dropped before it can change
    // anything.
    if (!anim || !Network::SenderOwns(*this)) return;
    // Scheduled ahead of the checks below, so an attack that they turn down ends stealth as well.
    if (stealth) After(kStealthLingers, [this] { AlphaOff(); });
    if (staing <= 0 || Time::Now() <= nextAttack) return;
    AttackStart(*this).Apply(index);
    // Runs after Apply whatever came of it, so an attack refused for lack of stamina starts the
    // cooldown too.
    nextAttack = Time::Now() + _creature->attackCD;
}

void Controller::NoMana() {
    // Called for monsters as well, for which it stays silent.
    if (AsPlayer()) _creature->ShowText(Tr("ui_noMP"), popup_color::kCyan, 1.5f);
}

void Controller::ReleaseHeldSkills() {
    if (!anim || !_creature) return;
    if (Hero()) anim->SetBool("Block", false);
    // Stopping the loop and the flame depends on their flags, while EndSpin and the call for the
    // necromancer's attack are made every time.
    if (spinning_) BersRotateAttackLoop(false);
    EndSpin();
    if (flaming_) EndDarkFlame();
    Necr_AttackSpd_Health(false);
    // The state of the held key goes too, so that nothing of the old press carries over into the
    // next one.
    specPressed = specTimeDestroyed = false;
    specTimePress = 0;
}

}  // namespace gm
