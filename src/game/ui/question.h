#pragma once

#include "engine/input/input.h"
#include "game/ui/invoker.h"

namespace gm {

/// Shows a question shortly. The pad's A presses a button on its way down and answers a question on its way
/// up, so the question also waits for the press that asked it to end.
inline void AskAfterPress(Invokable show) {
    constexpr float kDelay = 0.1f;
    Invoker::InvokeDelayed(
        [show = std::move(show)] {
            if (Input::IsHeld(PadControl::a) || Input::WasReleased(PadControl::a)) {
                AskAfterPress(show);
            } else {
                show();
            }
        },
        kDelay);
}

}  // namespace gm
