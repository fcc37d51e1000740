#include "engine/scene/layers.h"

#include "engine/base/strings.h"
#include "engine/content/catalogue.h"

namespace gm {

int ReadLayer(const Node& node) {
    std::optional<int> layer = ParseInt(node.AsText());
    if (!layer) {
        if (const Node& named = Catalogue::File("", "layers")[node.AsText()])
            layer = named.Require("number").AsInt();
    }
    if (!layer || *layer < 0 || *layer >= kLayerCount)
        node.Fail(fmt::format("unknown layer '{}'", node.AsText()));
    return *layer;
}

void LayerMask::Read(const Node& node, ReadContext&) {
    if (node.IsScalar()) {
        *this = node.AsText() == "all" ? All() : Of({ReadLayer(node)});
        return;
    }
    bits = 0;
    for (const Node& item : node.Items()) bits |= Of({ReadLayer(item)}).bits;
}

}  // namespace gm
