// Content check: the layers that code names are the layers that content/layers.yaml numbers.

#include "engine/content/content_check.h"
#include "game/core/object_layers.h"

namespace gm {
namespace {

void CheckLayerNames(ContentProblems& problems) {
    const Node& layers = Catalogue::File("", "layers");
    for (const layer::Named& named : layer::kAll) {
        const Node& entry = layers[named.name];
        if (!entry) {
            problems.push_back(
                fmt::format("layers.yaml:1: code names a layer {} that is missing here", named.name));
        } else if (entry["number"].TextOr("") != std::to_string(named.number)) {
            problems.push_back(
                fmt::format("{}: code numbers {} {}", entry.Place(), named.name, named.number));
        }
    }
}

}  // namespace

REGISTER_CHECK(CheckLayerNames)

}  // namespace gm
