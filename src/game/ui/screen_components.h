#pragma once

#include <string>

#include "engine/render/camera.h"

namespace gm {

/// Gives its object's label one of two texts, by the stored language.
class SimpleTextLanguage : public Component {
public:
    std::string txt_RU;
    std::string txt_EN;
    FIELDS(txt_RU, txt_EN)
    METHODS(ChangeLanguage)

    void ChangeLanguage();

    void OnEnabled() override;
};

/// Scales the brightness of its camera's picture.
class Brightness : public Exposure {
public:
    float brightness = 1;
    FIELDS(brightness)

    /// At once, not only from the end of this frame.
    void Set(float value) {
        brightness = value;
        LateStep();
    }

    void LateStep() override { intensity = kNeutral * brightness; }
};

/// Keeps the first sound source on or below its object at the player's sound volume.
class AudioVolume : public Component {
public:
    METHODS(ChangeVolume)

    void ChangeVolume(float value);

    void OnEnabled() override;
};

}  // namespace gm
