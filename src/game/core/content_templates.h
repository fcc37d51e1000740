#pragma once

#include <string>
#include <vector>

#include "engine/core.h"

// For the content checks of the game.
namespace gm {

/// Every template that is not abstract. One that does not load is another check's problem.
std::vector<Ref<SceneObject>> AllTemplates();
/// Where a problem of that template is reported: "templates/KEY.yaml:1: ".
std::string PlaceOf(const SceneObject& original);

}  // namespace gm
