#pragma once

#include "engine/core.h"

namespace gm {

class GameManager;
class Sound;
class Text;

/// The help box of the scenes that have no floor hub.
class Help : public Component {
public:
    static inline Ref<Help> Instance;

    Ref<SceneObject> TextBox;
    Ref<Text> text;
    Asset<Sound> ClickSound;
    FIELDS(TextBox, text, ClickSound)
    METHODS(HelpShow, HelpClose)
    REQUIRED(TextBox, text)

    static bool IsOpen() { return Instance && Instance->TextBox->ActiveSelf(); }

    void OnStart() override;
    /// An empty key stands for the help of the scene's hero.
    void HelpShow(const std::string& key);
    void HelpClose();
};

/// The tips that a table in the dungeon can show.
class HelpTable : public Component {
public:
    std::string tutorialID;
    std::vector<std::string> randomTutorials;
    FIELDS(tutorialID, randomTutorials)
};

}  // namespace gm
