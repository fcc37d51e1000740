#pragma once

#include <vector>

#include "game/generation/weighted_picks.h"

namespace gm {

/// A placeholder that becomes one of the variants that the depth allows.
class RandomChest : public Component {
public:
    /// Added to the depth.
    int defValue = 0;
    std::vector<GenerationObject> objects;
    bool autoInitOnAwake = false;
    /// The variants are its children, which `objects` describes row by row, rather than templates.
    bool objectInChilds = false;
    /// The kept child's own children do not turn with the placeholder.
    bool resetRotation = false;
    FIELDS(defValue, objects, autoInitOnAwake, objectInChilds, resetRotation)

    /// Only the first call does anything.
    void Initialize();
    void OnCreated() override;

private:
    void CreateVariant(int level);
    void KeepOneChild(int level);

    bool resolved = false;
};

}  // namespace gm
