/*
 * Answers typed questions about content nodes and throws a ContentError naming the node's place
 * when its shape or text does not fit. The number readers build on AsText, which turns away null,
 * lists and maps; lookup builds on Entries, which lets null pass as an empty map. A chain of
 * lookups through missing keys therefore ends in a null node, and fails when a value is asked of
 * it. AsColor also consults the palette file through PaletteColor.
 */
#include "engine/content/node.h"

#include "engine/base/lists.h"
#include "engine/base/strings.h"
#include "engine/content/catalogue.h"

namespace gm {
namespace {

/// "gold1" to "gold4" and the like, or one of the three fixed colours.
std::optional<Color> PaletteColor(std::string_view name) {
    // A name's index here picks the entry under "fixed" by position, not by key, so both must
    // stand in the same order.
    constexpr std::string_view kFixedNames[] = {"outline", "shadow", "glint"};
    const Node& palette = Catalogue::File("", "palette");
    if (name.empty()) return std::nullopt;

    const int fixed = IndexOf(kFixedNames, name);
    const auto& steps =
        (fixed >= 0 ? palette["fixed"] : palette["ramps"][name.substr(0, name.size() - 1)]).Entries();
    // "gold4" looks up the ramp "gold", and '4' - '1' gives index 3, its fourth entry. An unknown
    // ramp has no entries, so the result is empty.
    const int step = fixed >= 0 ? fixed : name.back() - '1';
    return HasIndex(steps, step) ? Color::Parse("#" + steps[step].AsText()) : std::nullopt;
}

}  // namespace

const std::vector<Node>& Node::Items() const {
    if (!IsList() && !IsNull()) Fail("expected a list");
    return children_;
}

const std::vector<Node>& Node::Entries() const {
    if (!IsMap() && !IsNull()) Fail("expected a map");
    return children_;
}

const Node& Node::operator[](std::string_view key) const {
    // The shared null node has no file, so a failure on it reads "content: ...". Require fails on
    // the map instead and so names a line.
    static const Node kMissing;
    for (const Node& entry : Entries()) {
        if (entry.key_ == key) return entry;
    }
    return kMissing;
}

const Node& Node::Require(std::string_view key) const {
    const Node& entry = (*this)[key];
    // A key written without a value is null and counts as missing here, though Has is true for it.
    if (!entry) Fail(fmt::format("'{}' is missing", key));
    return entry;
}

bool Node::Has(std::string_view key) const {
    // Parsed nodes carry their file even when null, which tells an empty value from an absent key.
    return (*this)[key].file_ != nullptr;
}

void Node::AllowKeys(std::initializer_list<std::string_view> keys) const {
    for (const Node& entry : Entries()) {
        if (!Contains(keys, entry.key_)) entry.Fail(fmt::format("unknown key '{}'", entry.key_));
    }
}

const std::string& Node::AsText() const {
    if (IsNull()) Fail("expected a value (an unquoted # starts a comment)");
    if (!IsScalar()) Fail("expected a single value");
    return text_;
}

bool Node::AsBool() const {
    // AsText must come first: it rejects null and lists before text_ is compared.
    if (AsText() != "true" && text_ != "false") Fail(fmt::format("expected true or false, not '{}'", text_));
    return text_ == "true";
}

int Node::AsInt() const {
    const std::optional<int> value = ParseInt(AsText());
    if (!value) Fail(fmt::format("expected a whole number, not '{}'", text_));
    return *value;
}

float Node::AsFloat() const {
    const std::optional<float> value = ParseFloat(AsText());
    if (!value) Fail(fmt::format("expected a number, not '{}'", text_));
    return *value;
}

Vec2 Node::AsVec2() const {
    if (IsScalar()) return Vec2(AsFloat());
    if (Items().size() != 2) Fail("expected [x, y]");
    return {children_[0].AsFloat(), children_[1].AsFloat()};
}

Color Node::AsColor() const {
    if (IsList()) {
        if (children_.size() != 3 && children_.size() != 4) Fail("expected [r, g, b] or [r, g, b, a]");
        const float alpha = children_.size() == 4 ? children_[3].AsFloat() : 1;
        return {children_[0].AsFloat(), children_[1].AsFloat(), children_[2].AsFloat(), alpha};
    }
    const std::vector<std::string> words = Split(AsText(), ' ');
    std::optional<Color> color = Color::Parse(words[0]);
    // The palette is asked second, so a name that Color::Parse knows hides a palette step of the
    // same name.
    if (!color) color = PaletteColor(words[0]);
    if (!color) Fail(fmt::format("unknown colour '{}'", words[0]));
    if (words.size() == 1) return *color;

    const std::optional<float> opacity = ParseFloat(words[1]);
    if (!opacity || words.size() > 2) Fail(fmt::format("expected a colour and an opacity, not '{}'", text_));
    return color->WithAlpha(*opacity);
}

Node Node::Replaced(std::string_view what, std::string_view with) const {
    Node copy;
    // Kind, file and line are kept: a scalar whose text becomes empty stays a scalar, and errors
    // in the copy point at the original text.
    copy.kind_ = kind_;
    copy.line_ = line_;
    copy.file_ = file_;
    copy.key_ = Replace(key_, what, with);
    copy.text_ = Replace(text_, what, with);
    copy.children_.reserve(children_.size());
    for (const Node& child : children_) copy.children_.push_back(child.Replaced(what, with));
    return copy;
}

std::string Node::Place() const {
    return file_ ? fmt::format("{}:{}", *file_, line_) : "content";
}

void Node::Fail(std::string_view reason) const {
    throw ContentError(fmt::format("{}: {}", Place(), reason));
}

}  // namespace gm
