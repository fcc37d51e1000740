#pragma once

#include "engine/core.h"

namespace gm {

class ScrollView;
class Scrollbar;

/// Scrolls a menu so that the entry that gets the focus is in view. It sits on the object whose direct
/// children are the entries.
class ButtonSelectionController : public Component {
public:
    /// Logs each scroll.
    bool debug = false;
    Ref<ScrollView> scrollRect;
    Ref<Scrollbar> scrollbar;
    /// Added to every scroll, so that the entry does not end on the edge.
    float scrollPadding = 20;
    FIELDS(debug, scrollRect, scrollbar, scrollPadding)
    REQUIRED(scrollRect)

    void OnStart() override { Run(FollowFocus()); }

private:
    Routine FollowFocus();
    void Reveal(SceneObject& entry);

    Ref<SceneObject> previous_;
};

}  // namespace gm
