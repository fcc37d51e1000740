#pragma once

#include "engine/core.h"
#include "game/progression/so_skill.h"

namespace gm {

class Button;
class Image;
class Text;

/// One of the nine skill buttons of a class, which stands for one of its skills.
class Skill : public Component, public SkillData {
public:
    /// The `lvl` of a skill that its building does not teach yet.
    static constexpr int kLocked = -1;

    Ref<Image> background;
    Ref<Text> level;
    FIELDS(background, level)
    REQUIRED(background, level)

    /// `picture` shows its icon, shaded by the level. `chosen`: its slot uses it.
    void Draw(Image& picture, bool chosen);
};

/// A pet's stat, which points raise.
class UpgradeRow : public Component {
public:
    Ref<Text> title, bonus, value, cost;
    Ref<Image> bar;
    Ref<Button> button;
    Ref<SceneObject> plus;
    FIELDS(title, bonus, value, cost, bar, button, plus)
    REQUIRED(title, bonus, value, cost, bar, button, plus)

    void Show(int level, int maxLevel, bool canRaise);
    void PlayRaise();
};

}  // namespace gm
