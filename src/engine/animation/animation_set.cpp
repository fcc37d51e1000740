/*
 * Reads animation content into an AnimationSet and checks that a set fits the object it is to
 * animate. A file and those it extends are laid over each other as an Overlay, from which
 * SetReader fills in the main layer, then the ones under `layers`, then one for each switch.
 * States, parameters and properties are referred to by index into lists that only grow during the
 * read, so an index once handed out stays good.
 */
#include "engine/animation/animation_set.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/base/lists.h"
#include "engine/base/strings.h"

namespace gm {
namespace {

using Test = StateCondition::Test;

constexpr std::string_view kFolder = "animation";
constexpr std::string_view kDefaultStart = "Idle";
// Bounds chains of both `extends` and `like`, so that a circle ends in an error and not in endless
// recursion. Depths 0 to 16 pass, which allows 17 links.
constexpr int kDeepestInheritance = 16;
constexpr float kDefaultSwitchTime = 0.2f;
/// Every other key of a state is a property to animate.
constexpr std::string_view kStateKeys[] = {"like",    "length", "loop",  "pace", "speed",  "ease",
                                           "trigger", "while",  "next",  "to",   "locked", "events",
                                           "onEnter", "onExit", "hooks", "move"};

/// Maps laid over each other, as `extends` and `like` do: of two equal keys the later holds.
class Overlay {
public:
    void Add(const Node& map) { maps_.push_back(&map); }
    void Add(const Overlay& other) { maps_.insert(maps_.end(), other.maps_.begin(), other.maps_.end()); }

    // The search runs from the last map to the first and stops at the first that has the key, even
    // if its value is null: that is how a file takes away something it inherits.
    const Node& operator[](std::string_view key) const {
        static const Node kMissing;
        for (auto map = maps_.rbegin(); map != maps_.rend(); ++map) {
            if ((*map)->Has(key)) return (**map)[key];
        }
        return kMissing;
    }
    /// All the maps that stand under a key.
    Overlay Under(std::string_view key) const {
        // With `states: {Idle, Run}` in a parent and `states: {Run}` in its child, the result
        // holds both maps, and the child's Run is found first. Maps merge only where Under is
        // used; a value fetched with [] comes whole from one map.
        Overlay inner;
        for (const Node* map : maps_) {
            if (const Node& value = (*map)[key]) inner.Add(value);
        }
        return inner;
    }
    /// In the order in which the keys first appear, without those set to null.
    std::vector<const Node*> Entries() const {
        std::vector<const Node*> entries;
        for (const Node* map : maps_) {
            for (const Node& entry : map->Entries()) {
                const Node& holding = (*this)[entry.Key()];
                if (holding && !Contains(entries, &holding)) entries.push_back(&holding);
            }
        }
        return entries;
    }
    void AllowKeys(std::initializer_list<std::string_view> keys) const {
        for (const Node* map : maps_) map->AllowKeys(keys);
    }

private:
    std::vector<const Node*> maps_;
};

// The furthest ancestor is added first and the source last, so the source wins. If C extends B and
// B extends A, the order is A, B, C.
Overlay WithAncestors(const Node& source, int depth = 0) {
    Overlay files;
    if (const Node& parent = source["extends"]) {
        const Node& file = Catalogue::File(kFolder, parent.AsText());
        if (!file) parent.Fail("there is no animation '" + parent.AsText() + "'");
        if (depth > kDeepestInheritance) parent.Fail("the animation extends itself");
        files = WithAncestors(file, depth + 1);
    }
    files.Add(source);
    return files;
}

// Lays a state over the one it is `like`, which may in turn be like another. Both are looked up
// among the merged states, so a child file that changes Run also changes what other states take
// from Run.
Overlay WithModels(const Overlay& states, const std::string& name, int depth = 0) {
    Overlay own = states.Under(name);
    const Node& like = own["like"];
    if (!like) return own;
    if (!states[like.AsText()] || depth > kDeepestInheritance)
        like.Fail("no state to be like: " + like.AsText());
    Overlay model = WithModels(states, like.AsText(), depth + 1);
    model.Add(own);
    return model;
}

float KeyTime(const Node& entry) {
    const std::optional<float> time = ParseFloat(entry.Key());
    if (!time || *time < 0) entry.Fail("'" + entry.Key() + "' is no time in seconds");
    return *time;
}

// `shake(0.5)` gives the method `shake` and the argument parsed from `0.5`: the bracket is at 5 of
// 10 characters, which leaves 10 - 5 - 2 = 3 for the argument.
ClipCall ReadCall(const std::string& text, const Node& place) {
    const size_t open = text.find('(');
    if (open == std::string::npos) return {text, {}};
    if (!text.ends_with(')')) place.Fail("'" + text + "' lacks its closing bracket");
    return {text.substr(0, open),
            Value::Parse(std::string_view(text).substr(open + 1, text.size() - open - 2))};
}

/// Reads `{seconds: value, ...}`, with an optional `ease`, or a single value that holds throughout.
template <class Parse>
Curve ReadCurve(const Node& node, Ease ease, Parse parse) {
    if (!node.IsMap()) return {{{0, parse(node)}}, ease};
    Curve curve{{}, node["ease"] ? ReadValue<Ease>(node["ease"]) : ease};
    for (const Node& key : node.Entries()) {
        if (key.Key() == "ease") continue;
        const float time = KeyTime(key);
        // Equal times are refused too. With this, the last key is the latest, which NaturalLength
        // counts on.
        if (!curve.keys.empty() && time <= curve.keys.back().time) key.Fail("the times must rise");
        curve.keys.push_back({time, parse(key)});
    }
    if (curve.keys.empty()) node.Fail("a track needs a key");
    return curve;
}

/// A number goes straight ahead.
Sample ReadRootOffset(const Node& node) {
    const Vec2 offset = node.IsList() ? node.AsVec2() : Vec2{node.AsFloat(), 0};
    return {{offset.x, offset.y}, nullptr};
}

// An event at 0.4 and a track that ends at 0.6 give 0.6. The events must be sorted by now, and
// back() on the keys is valid because ReadCurve refuses a track without any.
float NaturalLength(const AnimationState& state) {
    float length = state.events.empty() ? 0 : state.events.back().time;
    for (const auto& track : state.tracks) length = std::max(length, track.curve.keys.back().time);
    return state.rootMotion ? std::max(length, state.rootMotion->keys.back().time) : length;
}

// Fills one set from one source. The layer being read is the last in the set, and StateIndex and
// ReadWays find it there, so each layer must be finished before the next is begun.
class SetReader {
public:
    SetReader(AnimationSet& set, const Node& source) : set_(set), file_(WithAncestors(source)) {}

    void Read() {
        file_.AllowKeys({"extends", "parameters", "rootMotion", "mute", "optional", "start", "restore",
                         "states", "any", "layers", "switches"});
        if (file_["mute"]) muted_ = ReadValue<std::vector<std::string>>(file_["mute"]);
        if (file_["optional"]) set_.optionalParts = ReadValue<std::vector<std::string>>(file_["optional"]);
        // Declared parameters come before the layers, because the first mention of a name fixes
        // its start value. `true` is stored as 1 and `false` as 0.
        for (const Node* entry : file_.Under("parameters").Entries()) {
            const bool isBool = entry->AsText() == "true" || entry->AsText() == "false";
            ParameterIndex(entry->Key(), isBool ? entry->AsBool() : entry->AsFloat());
        }

        ReadLayer(file_);
        const Overlay layers = file_.Under("layers");
        for (const Node* entry : layers.Entries()) {
            const Overlay layer = layers.Under(entry->Key());
            layer.AllowKeys({"start", "restore", "states", "any"});
            ReadLayer(layer);
        }
        const Overlay switches = file_.Under("switches");
        for (const Node* entry : switches.Entries()) ReadSwitch(entry->Key(), switches.Under(entry->Key()));
    }

private:
    int ParameterIndex(std::string_view name, float startValue = 0) {
        const auto known = std::ranges::find(set_.parameters, name, &AnimationSet::Parameter::name);
        if (known != set_.parameters.end()) return static_cast<int>(known - set_.parameters.begin());
        set_.parameters.push_back({std::string(name), startValue});
        return Count(set_.parameters) - 1;
    }

    int PropertyIndex(const Node& entry) {
        const auto known = std::ranges::find(set_.properties, entry.Key(), &Property::Name);
        if (known != set_.properties.end()) return static_cast<int>(known - set_.properties.begin());
        set_.properties.emplace_back(entry.Key(), entry);
        return Count(set_.properties) - 1;
    }

    int StateIndex(const std::string& name, const Node& place) const {
        const AnimationLayer& layer = set_.layers.back();
        const AnimationState* state = layer.Find(name);
        if (!state) place.Fail("there is no state '" + name + "'");
        return static_cast<int>(state - layer.states.data());
    }

    void ReadLayer(const Overlay& source) {
        const Overlay states = source.Under("states");
        const std::string start = source["start"].TextOr(kDefaultStart);
        // Only a start that is written out must exist. A layer without an `Idle` and without
        // `start` gets an empty state of that name to begin in.
        if (source["start"] && !states[start]) source["start"].Fail("there is no state '" + start + "'");

        AnimationLayer& layer = set_.layers.emplace_back();
        layer.restores = source["restore"].BoolOr(false);
        // The start state goes to index 0, on which `while`, `trigger` and the animator's first
        // step rely.
        layer.states.emplace_back().name = start;
        // All states are named before any is read in full, so transitions may point to states
        // further down, and the vector does not move while references into it are in use.
        for (const Node* entry : states.Entries()) {
            if (entry->Key() != start) layer.states.emplace_back().name = entry->Key();
        }

        // These come before the ways that `trigger` adds, and the animator takes the first that
        // holds, so `any` has precedence.
        for (const Node* entry : source.Under("any").Entries()) ReadTransitions(*entry, layer.fromAnyState);
        for (AnimationState& state : layer.states) {
            // The order of the three reads matters: ReadPlayback needs the length that ReadClip
            // works out, and ReadWays needs the loop flag that ReadPlayback sets.
            const Overlay settings = WithModels(states, state.name);
            ReadClip(state, settings);
            ReadPlayback(state, settings);
            ReadWays(state, settings);
        }
    }

    void ReadClip(AnimationState& state, const Overlay& source) {
        const Ease ease = source["ease"] ? ReadValue<Ease>(source["ease"]) : Ease::linear;
        for (const Node* entry : source.Entries()) {
            if (Contains(kStateKeys, entry->Key())) continue;
            const int index = PropertyIndex(*entry);
            // Looked up again for each entry, since PropertyIndex may have grown the vector and
            // moved what was in it.
            const Property& property = set_.properties[index];
            Curve curve = ReadCurve(*entry, ease, [&](const Node& value) { return property.Parse(value); });
            if (!property.Blends()) curve.ease = Ease::step;
            state.tracks.push_back({index, std::move(curve)});
        }
        if (source["move"]) state.rootMotion = ReadCurve(source["move"], ease, ReadRootOffset);
        // The events are taken whole from the topmost map that has the key; those of a model or
        // ancestor are not mixed in.
        for (const Node& entry : source["events"].Entries()) ReadCalls(entry, state.events, KeyTime(entry));
        // Event times may be written in any order. The stable sort keeps calls at the same time in
        // the order they were written.
        std::ranges::stable_sort(state.events, {}, &ClipCall::time);

        state.length = source["length"].FloatOr(NaturalLength(state));
        if (!state.events.empty() && state.events.back().time > state.length) {
            source["events"].Fail("an event lies past the clip's end");
        }
        // Muted calls and unwanted root motion go only after the length is settled, so leaving
        // them out does not shorten the clip.
        std::erase_if(state.events, [this](const ClipCall& call) { return Contains(muted_, call.method); });
        if (!file_["rootMotion"].BoolOr(true)) state.rootMotion.reset();
    }

    void ReadPlayback(AnimationState& state, const Overlay& source) {
        state.loop = source["loop"].BoolOr(false);
        if (state.loop && state.length <= 0) source["loop"].Fail("a loop needs a length");
        state.pace = source["pace"].FloatOr(1);
        // Starts at 1, so a clip plays at its own pace until the parameter is set; a start value
        // that was declared earlier stands.
        if (source["speed"]) state.speedParameter = ParameterIndex(source["speed"].AsText(), 1);
        if (const Node& locked = source["locked"]) {
            // `true` locks for good, with infinity as a time the clip cannot reach; the state's
            // own transitions still lead out.
            state.lockedUntil =
                locked.AsText() == "true" ? std::numeric_limits<float>::infinity() : locked.AsFloat();
        }
        ReadCalls(source["onEnter"], state.onEnter);
        ReadCalls(source["onExit"], state.onExit);
        if (source["hooks"]) state.hooks = ReadValue<std::vector<Asset<StateHook>>>(source["hooks"]);
    }

    void ReadWays(AnimationState& state, const Overlay& source) {
        AnimationLayer& layer = set_.layers.back();
        const int self = static_cast<int>(&state - layer.states.data());
        // The animator tries a state's transitions in order, so those under `to` go ahead of the
        // ones added below.
        for (const Node& entry : source["to"].Entries()) ReadTransitions(entry, state.transitions);

        const Node& trigger = source["trigger"];
        if (trigger) {
            const std::string& name = trigger.AsText() == "true" ? state.name : trigger.AsText();
            layer.fromAnyState.push_back({self, {{Test::Unequal, ParameterIndex(name)}}});
        }
        if (const Node& holds = source["while"]) {
            const int parameter = ParameterIndex(holds.AsText());
            // With `while: crouch` on state 2, state 0 gets a way to 2 for crouch != 0, and state
            // 2 a way back to 0 for crouch == 0. Other states get no way in from this.
            layer.states.front().transitions.push_back({self, {{Test::Unequal, parameter}}});
            state.transitions.push_back({0, {{Test::Equal, parameter}}});
        }
        if (const Node& next = source["next"]) {
            if (next.AsText() != "stay")
                state.transitions.push_back({StateIndex(next.AsText(), next), {{Test::ClipEnded}}});
        } else if (trigger && !state.loop && self != 0) {
            // A triggered one-shot returns to the start state by itself. A loop does not, and
            // neither does a state with `next: stay`.
            state.transitions.push_back({0, {{Test::ClipEnded}}});
        }
    }

    static void ReadCalls(const Node& node, std::vector<ClipCall>& calls, float time = 0) {
        if (!node) return;
        for (const std::string& text : ReadValue<std::vector<std::string>>(node)) {
            ClipCall& call = calls.emplace_back(ReadCall(text, node));
            call.time = time;
            call.place = node.Place();
        }
    }

    /// `Target: a and b`, or a list of such conditions of which one must hold.
    void ReadTransitions(const Node& entry, std::vector<StateTransition>& transitions) {
        for (const std::string& text : ReadValue<std::vector<std::string>>(entry)) {
            StateTransition transition{StateIndex(entry.Key(), entry), {}};
            // Split takes a single character, so the word is turned into `&` first: `speed > 1 and
            // not dead` becomes `speed > 1` and `not dead`.
            for (const std::string& part : Split(Replace(text, " and ", "&"), '&')) {
                transition.conditions.push_back(ReadCondition(Split(Trim(part), ' '), entry));
            }
            transitions.push_back(std::move(transition));
        }
    }

    StateCondition ReadCondition(const std::vector<std::string>& words, const Node& place) {
        static const std::map<std::string, Test> kComparisons = {
            {"==", Test::Equal}, {"!=", Test::Unequal}, {"<", Test::Less}, {">", Test::Greater}};
        const std::optional<float> number = ParseFloat(words.back());
        if (words.size() == 1 && words[0] == "end") return {Test::ClipEnded};
        // A bare name holds for anything but 0 and `not` for 0, as the condition's value is left
        // at 0. `speed > 1` gives Greater with the index of speed and 1.
        if (words.size() == 1) return {Test::Unequal, ParameterIndex(words[0])};
        if (words.size() == 2 && words[0] == "not") return {Test::Equal, ParameterIndex(words[1])};
        if (words.size() == 2 && words[0] == "after" && number) return {Test::ClipPast, -1, *number};
        if (words.size() == 3 && kComparisons.contains(words[1]) && number) {
            return {kComparisons.at(words[1]), ParameterIndex(words[0]), *number};
        }
        place.Fail("'" + Join(words, " ") + "' is no condition");
    }

    /// A layer that follows one bool between two sets of values, each given as `[off, on]`.
    void ReadSwitch(const std::string& name, const Overlay& source) {
        const int parameter = ParameterIndex(name);
        const float time = source["time"].FloatOr(kDefaultSwitchTime);
        const Ease ease = source["ease"] ? ReadValue<Ease>(source["ease"]) : Ease::smooth;
        AnimationState off;
        AnimationState on;
        off.length = on.length = time;
        off.transitions = {{1, {{Test::Unequal, parameter}}}};
        on.transitions = {{0, {{Test::Equal, parameter}}}};

        for (const Node* entry : source.Entries()) {
            if (entry->Key() == "time" || entry->Key() == "ease") continue;
            if (!entry->IsList() || entry->Items().size() != 2) entry->Fail("expected [off, on]");
            const int index = PropertyIndex(*entry);
            const Property& property = set_.properties[index];
            // What cannot blend is on for as long as anything of the change shows.
            const bool blends = property.Blends();
            // With a time of 0.2, a property that cannot blend gets its `on` key at 0 and its
            // `off` key at 0.2, so it comes on at once and goes off only when the blend is over.
            off.tracks.push_back(
                {index, {{{time, property.Parse(entry->Items()[0])}}, blends ? ease : Ease::step}});
            on.tracks.push_back({index, {{{blends ? time : 0, property.Parse(entry->Items()[1])}}, ease}});
        }
        AnimationLayer& layer = set_.layers.emplace_back();
        layer.states = {std::move(off), std::move(on)};
        layer.startsSettled = true;
    }

    AnimationSet& set_;
    Overlay file_;
    std::vector<std::string> muted_;
};

void CheckAnswered(const AnimationState& state, const SceneObject& object) {
    // Muted events were dropped during the read, so nothing has to answer them.
    for (const auto* calls : {&state.onEnter, &state.events, &state.onExit}) {
        for (const ClipCall& call : *calls) {
            const auto answers = [&](const auto& component) {
                return component->Class().FindMethod(call.method);
            };
            if (std::ranges::any_of(object.Components(), answers)) continue;
            throw ContentError(
                fmt::format("{}: nothing on {} answers '{}'", call.place, object.Path(), call.method));
        }
    }
}

std::shared_ptr<Resource> LoadSet(const std::string& key) {
    const Node& file = Catalogue::File(kFolder, key);
    return file ? AnimationSet::Read(file)->shared_from_this() : nullptr;
}

std::vector<std::string> SetKeys() {
    return Catalogue::List(kFolder);
}

}  // namespace

REGISTER_LOADER(AnimationSet, LoadSet, SetKeys)
REGISTER_DEFINITION(StateHook, Definition)

const AnimationState* AnimationLayer::Find(std::string_view name) const {
    const auto state = std::ranges::find(states, name, &AnimationState::name);
    return state == states.end() ? nullptr : &*state;
}

void AnimationSet::CheckFits(SceneObject& object) const {
    for (const Property& property : properties) {
        // A missing part is forgiven only if its path is listed under `optional`.
        if (property.Holds(property.FindIn(object)) || Contains(optionalParts, property.Path())) continue;
        throw ContentError(
            fmt::format("{}: {} has no '{}' to animate", property.Place(), object.Path(), property.Name()));
    }
    for (const AnimationLayer& layer : layers) {
        for (const AnimationState& state : layer.states) CheckAnswered(state, object);
    }
}

Asset<AnimationSet> AnimationSet::Read(const Node& source) {
    auto set = Asset<AnimationSet>::Make();
    SetReader(*set, source).Read();
    return set;
}

}  // namespace gm
