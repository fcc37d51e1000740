/*
 * Resolves a property's name to a setting of an object or a field of a component, and samples
 * curves of its values. The constructor parses the name once into a kind, a type, an offset and a
 * channel; `FindIn` then finds the target in a given object, and `Read` and `Write` work on that
 * target. Numeric types travel as up to four floats, which `Curve::At` can blend, while other
 * types travel as an opaque value that is copied whole. `Read` and `Write` need a target for which
 * `Holds` is true.
 */
#include "engine/animation/track.h"

#include <algorithm>
#include <cstring>

#include "engine/base/strings.h"

namespace gm {
namespace {

using Numbers = std::array<float, 4>;
using Type = FieldType::Kind;

/// How many floats a value of that type is made of.
size_t FloatCount(Type type) {
    switch (type) {
        case Type::Float: return 1;
        case Type::Vec2: return 2;
        case Type::Vec3: return 3;
        case Type::Color: return 4;
        default: return 0;
    }
}

bool IsNumeric(Type type) {
    // Decides which half of a `Sample` is used: `numbers` for these types, `other` for the rest.
    return FloatCount(type) > 0 || type == Type::Bool || type == Type::Int || type == Type::Enum;
}

Numbers Load(const void* value, Type type) {
    Numbers numbers{};
    if (type == Type::Bool) {
        numbers[0] = *static_cast<const bool*>(value);
    } else if (FloatCount(type) == 0) {
        // Ints and enums are both read as an int, so an animated enum must have that size. As
        // floats they are exact up to 16777216.
        int whole = 0;
        std::memcpy(&whole, value, sizeof whole);
        numbers[0] = static_cast<float>(whole);
    } else {
        std::memcpy(numbers.data(), value, FloatCount(type) * sizeof(float));
    }
    return numbers;
}

void Store(void* value, Type type, const Numbers& numbers) {
    if (type == Type::Bool) {
        *static_cast<bool*>(value) = numbers[0] != 0;
    } else if (FloatCount(type) == 0) {
        // Rounded rather than cut off, so 2.9 from a blend becomes 3.
        const int whole = RoundToInt(numbers[0]);
        std::memcpy(value, &whole, sizeof whole);
    } else {
        std::memcpy(value, numbers.data(), FloatCount(type) * sizeof(float));
    }
}

float Eased(Ease ease, float t) {
    constexpr float kOvershoot = 1.7f;
    const float left = 1 - t;
    switch (ease) {
        case Ease::linear: return t;
        case Ease::smooth: return t * t * (3 - 2 * t);
        case Ease::in: return t * t;
        case Ease::out: return 1 - left * left;
        // Runs past the goal and comes back: at t = 0.5 it gives 1 - 0.25 * (1.35 - 1.7) = 1.0875,
        // and at t = 1 exactly 1.
        case Ease::back: return 1 - left * left * (left * (kOvershoot + 1) - kOvershoot);
        // Holds the earlier key's value until the next key's time, when `Curve::At` moves on to
        // that key.
        case Ease::step: return 0;
    }
    return t;
}

}  // namespace

Property::Property(const std::string& name, const Node& place) : name_(name), place_(place.Place()) {
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) path_ = name.substr(0, colon);
    std::vector<std::string> words = Split(LastSegment(name, ':'), '.');
    // The object's own words win over component names. One more word may follow them to pick a
    // channel, as in "position.x". The code after a `Fail` counts on it not returning.
    if (!ParseObjectProperty(words.front())) {
        ParseComponentProperty(words, place);
    } else if (words.size() > 2 || (words.size() == 2 && !PickChannel(words.back()))) {
        place.Fail("'" + name + "' names no part of " + words.front());
    }
}

bool Property::ParseObjectProperty(const std::string& word) {
    struct Known {
        std::string_view word;
        Kind kind;
        const FieldType* type;
        int channel;
    };
    // "x" and "y" keep the whole vector's type and name a channel in it, so that a write leaves
    // the other number alone.
    static const Known kKnown[] = {
        {"position", Kind::Position, &FieldTypeOf<Vec2>(), -1},
        {"x", Kind::Position, &FieldTypeOf<Vec2>(), 0},
        {"y", Kind::Position, &FieldTypeOf<Vec2>(), 1},
        {"rotation", Kind::Rotation, &FieldTypeOf<float>(), -1},
        {"scale", Kind::Scale, &FieldTypeOf<Vec2>(), -1},
        {"depth", Kind::Depth, &FieldTypeOf<float>(), -1},
        {"active", Kind::Active, &FieldTypeOf<bool>(), -1},
    };
    const auto known = std::ranges::find(kKnown, word, &Known::word);
    if (known == std::end(kKnown)) return false;
    kind_ = known->kind;
    type_ = known->type;
    channel_ = known->channel;
    return true;
}

void Property::ParseComponentProperty(const std::vector<std::string>& words, const Node& place) {
    class_ = ComponentClass::Named(words.front());
    if (!class_ || words.size() < 2)
        place.Fail("'" + name_ + "' is no setting, pose or field of a component");
    // Comes before the field search and goes through the component's setter, so `field_` stays
    // null and no field is reported as animated.
    if (words.size() == 2 && words[1] == "enabled") {
        kind_ = Kind::Enabled;
        type_ = &FieldTypeOf<bool>();
        return;
    }

    const FieldTable* fields = &class_->fields;
    // Goes down through nested records, adding up offsets. For "Image.color.a" the first round
    // finds the field `color`, and the second takes "a" as channel 3. A record has no floats, so
    // there the last word is looked up as a field.
    for (size_t i = 1; i < words.size(); ++i) {
        if (type_ && i + 1 == words.size() && PickChannel(words[i])) return;
        const Field* field = fields ? FindField(*fields, words[i]) : nullptr;
        if (!field) place.Fail("'" + words[i - 1] + "' has no field '" + words[i] + "'");
        // Stays the outermost field, which is the one that `OnFieldAnimated` is told about.
        if (!field_) field_ = field;
        type_ = field->type;
        offset_ += field->offset;
        fields = type_->fields ? &type_->fields() : nullptr;
    }
    if (!type_->make) place.Fail("a clip cannot set the reference '" + name_ + "'");
}

bool Property::PickChannel(const std::string& word) {
    const std::string_view channels = type_->kind == Type::Color ? "rgba" : "xyz";
    const size_t channel = word.size() == 1 ? channels.find(word) : std::string::npos;
    // Also turns away unknown letters, as `npos` is larger than any count. "z" on a Vec2 gives 2,
    // which is not below 2, and fails.
    if (channel >= FloatCount(type_->kind)) return false;
    channel_ = static_cast<int>(channel);
    return true;
}

bool Property::Blends() const {
    return FloatCount(type_->kind) > 0;
}

Sample Property::Parse(const Node& value) const {
    Sample sample;
    if (channel_ >= 0) {
        // The number sits at its channel's index and the rest stay 0; `Write` takes just that
        // index.
        sample.numbers[channel_] = value.AsFloat();
        return sample;
    }
    ReadContext context;
    sample.other = type_->make();
    type_->read(sample.other.get(), value, context);
    // The value is read through the type's own reader first, then flattened so that it can be
    // blended and compared.
    if (IsNumeric(type_->kind)) return {Load(sample.other.get(), type_->kind), nullptr};
    return sample;
}

Property::Target Property::FindIn(SceneObject& root) const {
    const Ref<SceneObject> object = path_.empty() ? Ref(root) : root.Child(path_);
    // A property of the object itself needs no component. Where a component is needed but absent,
    // the empty target below makes `Holds` false.
    if (!object || !class_) return {object, nullptr};
    for (const auto& component : object->Components()) {
        // The first component of the class, or of one that extends it, is taken.
        if (&component->Class() == class_ || component->Class().Extends(*class_))
            return {object, component.get()};
    }
    return {};
}

void* Property::AddressIn(const Target& target) const {
    return reinterpret_cast<char*>(target.component.Peek()) + offset_;
}

Sample Property::Read(const Target& target) const {
    if (IsNumeric(type_->kind)) return {ReadNumbers(target), nullptr};
    Sample sample{{}, type_->make()};
    type_->copy(sample.other.get(), AddressIn(target), {});
    return sample;
}

void Property::Write(const Target& target, const Sample& sample) const {
    if (sample.other) {
        type_->copy(AddressIn(target), sample.other.get(), {});
    } else {
        const Numbers present = ReadNumbers(target);
        // With a channel the other numbers come from the present value: writing 7 to x of (3, 5)
        // gives (7, 5).
        Numbers wanted = channel_ < 0 ? sample.numbers : present;
        if (channel_ >= 0) wanted[channel_] = sample.numbers[channel_];
        // An equal value calls neither setter nor `OnFieldAnimated`, so a track that stands still
        // costs little. Values in `other` are not compared and are written each time.
        if (wanted == present) return;
        WriteNumbers(target, wanted);
    }
    if (field_) target.component->OnFieldAnimated(*field_);
}

Numbers Property::ReadNumbers(const Target& target) const {
    const SceneObject& object = *target.object;
    switch (kind_) {
        // The places left out are 0, as they are in `Load`, so comparing all four floats in
        // `Write` works for shorter types too.
        case Kind::Position: return {object.LocalPosition().x, object.LocalPosition().y};
        case Kind::Rotation: return {object.LocalRotation()};
        case Kind::Scale: return {object.LocalScale().x, object.LocalScale().y};
        case Kind::Depth: return {object.LocalDepth()};
        case Kind::Active: return {static_cast<float>(object.ActiveSelf())};
        case Kind::Enabled: return {static_cast<float>(target.component->Enabled())};
        case Kind::Field: break;
    }
    return Load(AddressIn(target), type_->kind);
}

void Property::WriteNumbers(const Target& target, const Numbers& numbers) const {
    SceneObject& object = *target.object;
    // Settings go through their setters; fields are written straight into memory, which is why
    // `Write` reports them afterwards.
    switch (kind_) {
        case Kind::Position: return object.SetLocalPosition({numbers[0], numbers[1]});
        case Kind::Rotation: return object.SetLocalRotation(numbers[0]);
        case Kind::Scale: return object.SetLocalScale({numbers[0], numbers[1]});
        case Kind::Depth: return object.SetLocalDepth(numbers[0]);
        case Kind::Active: return object.SetActive(numbers[0] != 0);
        case Kind::Enabled: return target.component->SetEnabled(numbers[0] != 0);
        case Kind::Field: return Store(AddressIn(target), type_->kind, numbers);
    }
}

Sample Curve::At(float time, const Sample& found) const {
    // The first key later than `time`, so a time exactly on a key starts from that key. From the
    // last key on, its value holds.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.end()) return keys.back().value;

    const bool first = next == keys.begin();
    const float start = first ? 0 : std::prev(next)->time;
    // Before the first key the blend runs from `found` at time 0: with found 4 and a first key of
    // 10 at 1 s, a linear curve gives 7 at 0.5 s. `other` is never blended, so it stays that of
    // the earlier key.
    Sample sample = first ? found : std::prev(next)->value;
    const float share = Eased(ease, (time - start) / (next->time - start));
    for (size_t i = 0; i < sample.numbers.size(); ++i) {
        sample.numbers[i] += (next->value.numbers[i] - sample.numbers[i]) * share;
    }
    return sample;
}

}  // namespace gm
