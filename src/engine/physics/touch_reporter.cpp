#include "engine/physics/touch_reporter.h"

#include <algorithm>

namespace gm {

void TouchReporter::Note(Kind kind, const Placed& listener, const Placed& other, float moment) {
    if (!(kind == Kind::Trigger ? listener.hearsTriggers : listener.hearsContacts)) return;
    const std::uint64_t key =
        static_cast<std::uint64_t>(listener.id) << 32 | static_cast<std::uint32_t>(other.id);
    noted_.push_back(
        {key, listener.collider, other.collider, moment, kind, kind == Kind::Contact || listener.hearsStay});
}

void TouchReporter::SortNoted() {
    // Most touches come in order already; only the others need sorting.
    const auto before = [](const Touch& a, const Touch& b) {
        return a.key != b.key ? a.key < b.key : a.moment < b.moment;
    };
    const auto unsorted = std::ranges::is_sorted_until(noted_, before);
    std::sort(unsorted, noted_.end(), before);
    std::inplace_merge(noted_.begin(), unsorted, noted_.end(), before);
    noted_.erase(std::ranges::unique(noted_, {}, &Touch::key).begin(), noted_.end());
}

void TouchReporter::Report() {
    SortNoted();
    std::vector<Touch> ended;
    std::vector<Touch> began;
    std::vector<Touch> stayed;
    auto old = known_.begin();
    for (const Touch& touch : noted_) {
        while (old != known_.end() && old->key < touch.key) ended.push_back(*old++);
        if (old == known_.end() || old->key != touch.key || old->kind != touch.kind) {
            began.push_back(touch);
            continue;
        }
        if (touch.reportsStay) stayed.push_back(touch);
        ++old;
    }
    ended.insert(ended.end(), old, known_.end());
    known_.swap(noted_);
    noted_.clear();

    std::ranges::stable_sort(began, {}, &Touch::moment);
    for (const Touch& touch : ended) Tell(touch, Phase::Ended);
    for (const Touch& touch : began) Tell(touch, Phase::Began);
    for (const Touch& touch : stayed) Tell(touch, Phase::Stayed);
}

void TouchReporter::EndTouchesOf(const Collider& collider) {
    std::vector<Touch> ended;
    std::erase_if(known_, [&](const Touch& touch) {
        const bool involved = touch.listener == &collider || touch.other == &collider;
        if (involved) ended.push_back(touch);
        return involved;
    });
    for (const Touch& touch : ended) Tell(touch, Phase::Ended);
}

void TouchReporter::Tell(const Touch& touch, Phase phase) {
    using Callback = void (Component::*)(Collider&);
    static constexpr Callback kCallbacks[2][3] = {
        {&Component::OnTriggerEntered, &Component::OnTriggerStayed, &Component::OnTriggerExited},
        {&Component::OnContactBegan, &Component::OnContactStayed, &Component::OnContactEnded}};

    if (!touch.listener || !touch.other) return;
    // An earlier report of this step may have switched one of them off.
    if (phase != Phase::Ended && !(touch.listener->IsRunning() && touch.other->IsRunning())) return;

    const Callback callback = kCallbacks[static_cast<int>(touch.kind)][static_cast<int>(phase)];
    const auto& components = touch.listener->object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        const ComponentClass& type = component.Class();
        const bool listens = touch.kind == Kind::Trigger ? type.hasTriggerCallback : type.hasContactCallback;
        if (listens && component.WasCreated())
            Guarded(type.name, [&] { (component.*callback)(*touch.other); });
    }
}

}  // namespace gm
