#pragma once

#include "engine/core.h"

namespace gm {

/// A tooltip for a settings control.
class TipOnSelect : public Component {
public:
    /// Measures the tooltip's anchor anew.
    void ResetTempVector();
};

}  // namespace gm
