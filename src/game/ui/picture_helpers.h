#pragma once

#include "engine/scene/component.h"

namespace gm {

class FogEraser;
class Light;

/// Keeps its object turned as the main camera is.
class BillBoard : public Component {
public:
    void FrameStep() override;
};

/// Lets the camera on its object clear its target in the first frame only.
class AutoClearRT : public Component {
public:
    void OnStart() override { Run(ClearOnce()); }

private:
    Routine ClearOnce();
};

class AutoRotator : public Component {
public:
    /// In degrees per physics step.
    float speed = 1;
    FIELDS(speed)

    void PhysicsStep() override;
};

/// On the fog's camera: a dynamic fog shows only what is seen now, any other all that was ever seen.
class FogOfWarMode : public Component {
public:
    bool isDynamic = false;
    FIELDS(isDynamic)

    void OnStart() override { Run(ClearFirstFrame()); }

private:
    Routine ClearFirstFrame();
};

/// Lifts the fog round its object.
class FogOfWarPlayer : public Component {
public:
    Ref<FogEraser> FogOfWarRenderer;
    int number = 0;
    FIELDS(FogOfWarRenderer, number)
    REQUIRED(FogOfWarRenderer)

    void LateStep() override;
};

/// Makes the light on its object follow the other-lights setting.
class OtherLight_OnEnable : public Component {
public:
    Ref<Light> _light;
    FIELDS(_light)

    void OnEnabled() override;
};

/// Widens the area in which the lighting on its object heeds lights.
class ExtendShadows : public Component {
public:
    void OnStart() override;
};

}  // namespace gm
