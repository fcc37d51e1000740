#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"

namespace gm {

/// Reads "file:line: reason".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A piece of a content file. Whatever is asked of it wrongly throws a `ContentError` naming its place.
class Node {
public:
    enum class Kind : unsigned char { Null, Scalar, List, Map };

    /// Parses YAML; a key given twice is an error.
    static Node Parse(std::string_view yaml, std::string_view fileName);

    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsScalar() const { return kind_ == Kind::Scalar; }
    bool IsList() const { return kind_ == Kind::List; }
    bool IsMap() const { return kind_ == Kind::Map; }
    /// False for null, which is also what a missing key gives.
    explicit operator bool() const { return !IsNull(); }

    /// The key that this node stands under in its map.
    const std::string& Key() const { return key_; }
    /// A list's items, or a map's values in file order; none for null.
    const std::vector<Node>& Items() const;
    const std::vector<Node>& Entries() const;
    /// A map's value; a null node when the key is missing.
    const Node& operator[](std::string_view key) const;
    const Node& Require(std::string_view key) const;
    bool Has(std::string_view key) const;
    /// Fails on any other key.
    void AllowKeys(std::initializer_list<std::string_view> keys) const;

    const std::string& AsText() const;
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    /// [x, y], or one number for both.
    Vec2 AsVec2() const;
    /// "#rrggbb" and its kin, a colour's name, [r, g, b, a], or a palette step such as "gold4"; a text may
    /// end in an opacity: "gold4 0.5".
    Color AsColor() const;

    std::string TextOr(std::string_view fallback) const { return *this ? AsText() : std::string(fallback); }
    bool BoolOr(bool fallback) const { return *this ? AsBool() : fallback; }
    float FloatOr(float fallback) const { return *this ? AsFloat() : fallback; }

    /// A copy with `what` replaced in every key and scalar.
    Node Replaced(std::string_view what, std::string_view with) const;

    /// "file:line".
    std::string Place() const;
    [[noreturn]] void Fail(std::string_view reason) const;

private:
    friend class NodeParser;

    Kind kind_ = Kind::Null;
    int line_ = 0;
    const std::string* file_ = nullptr;
    std::string key_;
    std::string text_;
    std::vector<Node> children_;
};

}  // namespace gm
