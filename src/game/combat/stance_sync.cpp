#include "engine/animation/animator.h"
#include "game/combat/hit_rules.h"
#include "services/multiplayer/network_view.h"

namespace gm {
namespace {

constexpr const char* kAnimatorFlags[] = {"Move", "Block", "WizSpecial"};
constexpr Ref<SceneObject> Controller::*kShownParts[] = {&Controller::wizShield, &Controller::darkFlame,
                                                         &Controller::necroFire};

void ShowStealth(Controller& fighter, bool hidden) {
    if (hidden == fighter.stealth) return;
    if (!hidden) return fighter.AlphaOff();
    // Only its owner knows of the item that lets a berserker hide; here the same event would be a dash.
    if (!combat::IsOfClass(fighter, CharacterClasses::BERSERKER)) fighter.ChangeAlpha();
    fighter.stealth = true;
}

}  // namespace

/// Tells the other peers how a fighter stands. The host works out the monsters' blows and choices, so it must
/// know of a guest's block, magic shield and stealth.
class StanceSync : public Component, public Streamed {
public:
    void SerializeState(NetworkStream& stream) override {
        const Ref<Controller> fighter = Get<Controller>();
        if (!fighter || !fighter->anim) return;
        stream.IsWriting() ? Write(*fighter, stream) : Read(*fighter, stream);
    }

private:
    static void Write(const Controller& fighter, NetworkStream& stream) {
        for (const char* flag : kAnimatorFlags) stream.Write(fighter.anim->GetBool(flag));
        for (const auto part : kShownParts) stream.Write(IsShown(fighter.*part));
        stream.Write(fighter.stealth);
    }

    static void Read(Controller& fighter, NetworkStream& stream) {
        bool on = false;
        for (const char* flag : kAnimatorFlags) {
            if (stream.Read(on)) fighter.anim->SetBool(flag, on);
        }
        for (const auto part : kShownParts) {
            if (stream.Read(on)) SetShown(fighter.*part, on);
        }
        if (stream.Read(on)) ShowStealth(fighter, on);
    }
};

REGISTER_COMPONENT(StanceSync, Component)

}  // namespace gm
