#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// A value of an animated property.
struct Sample {
    /// Numbers, vectors, colours, bools and enums.
    std::array<float, 4> numbers{};
    /// Any other field type: a picture, a text.
    std::shared_ptr<void> other;
};

/// Something that clips can change, such as "Visual/Hand:rotation" or "Image.color.a".
class Property {
public:
    /// The object and component that a property means for one animator.
    struct Target {
        Ref<SceneObject> object;
        Ref<Component> component;
    };

    /// Fails at `place` for an unknown component, field or channel.
    Property(const std::string& name, const Node& place);

    const std::string& Name() const { return name_; }
    /// The child that it lies on; empty for the animated object itself.
    const std::string& Path() const { return path_; }
    /// Where it was first written, as "file:line".
    const std::string& Place() const { return place_; }
    /// Whether there are values between two keys.
    bool Blends() const;
    Sample Parse(const Node& value) const;

    /// Empty when the object lacks that part.
    Target FindIn(SceneObject& root) const;
    bool Holds(const Target& target) const { return class_ ? bool(target.component) : bool(target.object); }
    Sample Read(const Target& target) const;
    void Write(const Target& target, const Sample& sample) const;

private:
    enum class Kind { Position, Rotation, Scale, Depth, Active, Enabled, Field };

    bool ParseObjectProperty(const std::string& word);
    void ParseComponentProperty(const std::vector<std::string>& words, const Node& place);
    bool PickChannel(const std::string& word);
    std::array<float, 4> ReadNumbers(const Target& target) const;
    void WriteNumbers(const Target& target, const std::array<float, 4>& numbers) const;
    void* AddressIn(const Target& target) const;

    std::string name_;
    std::string path_;
    std::string place_;
    Kind kind_ = Kind::Field;
    const ComponentClass* class_ = nullptr;
    const Field* field_ = nullptr;
    /// The value's type and place, which lie inside `field_` when that is a record.
    const FieldType* type_ = nullptr;
    std::ptrdiff_t offset_ = 0;
    /// The one number of a vector or colour that is meant, or -1 for all.
    int channel_ = -1;
};

enum class Ease { linear, smooth, in, out, back, step };

/// The values of something over time. Before its first key it comes from the value it found.
struct Curve {
    struct Key {
        float time;
        Sample value;
    };

    /// In rising order of time; never empty.
    std::vector<Key> keys;
    Ease ease = Ease::linear;

    Sample At(float time, const Sample& found) const;
};

}  // namespace gm
