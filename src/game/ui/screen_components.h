#pragma once

#include <string>

#include "engine/scene/component.h"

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

/// Keeps the first sound source on or below its object at the player's sound volume.
class AudioVolume : public Component {
public:
    METHODS(ChangeVolume)

    void ChangeVolume(float value);

    void OnEnabled() override;
};

}  // namespace gm
