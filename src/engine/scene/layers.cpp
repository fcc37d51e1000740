/*
 * Reads layer numbers and masks from content, checking each against the `layers` file.
 */
#include "engine/scene/layers.h"

#include "engine/base/strings.h"
#include "engine/content/catalogue.h"

namespace gm {

namespace {

bool IsNamed(int number) {
    const std::vector<Node>& layers = Catalogue::File("", "layers").Entries();
    return std::ranges::any_of(
        layers, [number](const Node& entry) { return ParseInt(entry["number"].TextOr("")) == number; });
}

}  // namespace

int ReadLayer(const Node& node) {
    std::optional<int> layer = ParseInt(node.AsText());
    if (layer) {
        // A number that names no layer is a slip of the pen.
        if (!IsNamed(*layer)) node.Fail(fmt::format("layers.yaml names no layer {}", *layer));
    } else if (const Node& named = Catalogue::File("", "layers")[node.AsText()]) {
        layer = named.Require("number").AsInt();
    }
    // The range 0 to 31 keeps the shift by `layer` in `LayerMask::Of` and `Has` within the 32 bits
    // of the mask.
    if (!layer || *layer < 0 || *layer >= kLayerCount)
        node.Fail(fmt::format("unknown layer '{}'", node.AsText()));
    return *layer;
}

void LayerMask::Read(const Node& node, ReadContext&) {
    if (node.IsScalar()) {
        *this = node.AsText() == "all" ? All() : Of({ReadLayer(node)});
        return;
    }
    // Cleared first, so the list replaces the old mask and an empty list means no layer. Layers 0
    // and 3 give 1 | 8 = 9.
    bits = 0;
    for (const Node& item : node.Items()) bits |= Of({ReadLayer(item)}).bits;
}

}  // namespace gm
