#pragma once

#include "engine/scene/component.h"

namespace gm {

/// A panel that opens and closes by its animator, in real time. Activate its object to open it.
class GVUI_Controller : public Component {
public:
    /// Closing sets the time scale back to 1.
    bool changeTimeScale_Hide = true;
    /// Closing flushes the preferences.
    bool saveOnClose = false;
    FIELDS(changeTimeScale_Hide, saveOnClose)
    METHODS(Show, Hide, SetTimeToNormal)

    bool show = false;

    /// Opens the panel, or replays the opening of one that is active.
    void Show();
    /// The closing clip ends by deactivating the object.
    void Hide();
    Routine SetTimeToNormal();

    void OnEnabled() override;

private:
    void Play(const char* trigger, const char* opposite);
};

}  // namespace gm
