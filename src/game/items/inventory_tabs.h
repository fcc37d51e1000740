#pragma once

#include "engine/core.h"

namespace gm {

/// The pages of the inventory screen.
class InventoryTabs : public Component {
public:
    void ChangeTab(int index);
};

}  // namespace gm
