#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"

namespace gm {

class Node;

/// Makes templates and scenes from their files. A broken file throws `ContentError`.
namespace Templates {

inline constexpr std::string_view kTemplates = "templates";
inline constexpr std::string_view kScenes = "scenes";

/// The full key for a key or a last segment in one of the two folders; empty when there is none.
std::string KeyOf(std::string_view folder, std::string_view name, const Node& place);
/// Built on first use and kept. Null for an empty key.
SceneObject* Find(const std::string& key);
/// A holder whose children are the scene's roots.
std::unique_ptr<SceneObject> BuildScene(const std::string& key);
/// A template that stands in no file.
std::unique_ptr<SceneObject> Build(const Node& node);
void Clear();

}  // namespace Templates
}  // namespace gm
