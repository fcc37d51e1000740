#pragma once

#include <cstdint>
#include <initializer_list>

namespace gm {

class Node;
struct ReadContext;

inline constexpr int kLayerCount = 32;

/// A layer's number, given as such or by its name in content/layers.yaml.
int ReadLayer(const Node& node);

/// A set of layers. In content: a list of names or numbers, or `all`.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers) mask.bits |= 1u << layer;
        return mask;
    }

    constexpr bool Has(int layer) const { return (bits >> layer & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;

    void Read(const Node& node, ReadContext& context);
};

}  // namespace gm
