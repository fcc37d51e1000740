#pragma once

#include "engine/scene/component.h"

namespace gm {

class Animator;

/// A choice of a few cards that stops time: the starting class, at the tutorial's end.
class PassiveSkillsUI : public Component {
public:
    static inline Ref<PassiveSkillsUI> Instance;

    /// Shown while the panel is open.
    std::vector<Ref<SceneObject>> Content;
    Ref<SceneObject> DefaultSelection;
    /// Has the triggers "Show", and "Hide_" with each card's number.
    Ref<Animator> anim;
    FIELDS(Content, DefaultSelection, anim)
    REQUIRED(anim)
    METHODS(ShowUI, SelectSkill, SelectStartClass)

    void ShowUI();
    /// Only closes the panel.
    void SelectSkill(int index);
    /// 0 is the warrior, 1 the wizard, 2 the archer.
    void SelectStartClass(int index);

    void OnCreated() override;

private:
    void ShowContent(bool show);
    Routine CloseAfterClip();

    RoutineHandle DisableTemp;
};

}  // namespace gm
