/*
 * Turns objects, controls camera clearing, feeds the fog eraser and adjusts lighting, in small
 * components that share no state with each other.
 */
#include "game/ui/picture_helpers.h"

#include "engine/core.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/sprite.h"
#include "game/ui/settings_manager.h"

namespace gm {

REGISTER_COMPONENT(BillBoard, Component)
REGISTER_COMPONENT(AutoClearRT, Component)
REGISTER_COMPONENT(AutoRotator, Component)
REGISTER_COMPONENT(FogOfWarMode, Component)
REGISTER_COMPONENT(FogOfWarPlayer, Component)
REGISTER_COMPONENT(OtherLight_OnEnable, Component)
REGISTER_COMPONENT(ExtendShadows, Component)

void BillBoard::FrameStep() {
    if (const Ref<Camera> camera = Camera::Main()) object->SetRotation(camera->object->Rotation());
}

Routine AutoClearRT::ClearOnce() {
    Get<Camera>()->clears = true;
    // The flag must hold until the frame has been drawn, or the target would keep its old content.
    AWAIT(FrameEnd());
    Get<Camera>()->clears = false;
}

void AutoRotator::PhysicsStep() {
    // Wrapping keeps the angle within one turn: 359.5 plus 1 becomes 0.5.
    object->SetLocalRotation(Wrap(object->LocalRotation() + speed, 360));
}

Routine FogOfWarMode::ClearFirstFrame() {
    Get<Camera>()->clears = true;
    AWAIT(FrameEnd());
    Get<Camera>()->clears = isDynamic;
}

void FogOfWarPlayer::LateStep() {
    // Number 0 sets the point "_Player0_Pos".
    FogOfWarRenderer->SetPoint("_Player" + ToText(number) + "_Pos", Position());
}

void OtherLight_OnEnable::OnEnabled() {
    if (!_light) _light = Get<Light>();
    // The setting is read only on enabling, so a later change shows the next time the object is
    // enabled.
    if (_light && SettingsManager::Instance)
        _light->SetEnabled(SettingsManager::IsOn(&SettingsManager::vid_otherLight));
}

void ExtendShadows::OnStart() {
    Get<Lighting>()->extents = {{-1, -1.5f}, {1, 1}};
}

}  // namespace gm
