#pragma once

#include <string>

#include "engine/scene/component.h"

namespace gm {

class Text;

/// Flushes the preferences whenever the game may be about to end. The first one made outlives every scene.
class PrefStoreQuitListener : public Component {
public:
    static inline Ref<PrefStoreQuitListener> Instance;

    void OnCreated() override;
    void OnQuit() override;
    void OnFocusChanged(bool focused) override;
    void OnPauseChanged(bool paused) override;
};

/// Hides its object until the preference `IntPrefs` has reached `IntValue`.
class PrefStore_Tool : public Component {
public:
    std::string IntPrefs;
    int IntValue = 0;
    FIELDS(IntPrefs, IntValue)

    void OnEnabled() override;
};

/// Hides an object that is meant for other builds of the game only.
class PlatformTool : public Component {
public:
    bool Windows = false;
    bool Android = false;
    bool iOS = false;
    // Only this build's flag counts.
    FIELDS(Windows, Android, iOS)

    void OnEnabled() override { object->SetActive(Android); }
};

/// Shows its warning where the picture is not blended in linear light.
class WarningLinearColorSpace : public Component {
public:
    Ref<Text> warningText;
    FIELDS(warningText)
    REQUIRED(warningText)

    void OnStart() override;
};

}  // namespace gm
