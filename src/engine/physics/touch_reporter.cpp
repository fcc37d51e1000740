#include "engine/physics/touch_reporter.h"

#include <algorithm>

namespace gm {
namespace {

/// Sorts by id, and keeps the earliest finding of each collider.
void Normalise(std::vector<Found>& found) {
    const auto notRising = [](const Found& a, const Found& b) { return a.id >= b.id; };
    if (std::ranges::adjacent_find(found, notRising) == found.end()) return;
    std::ranges::sort(found, {}, [](const Found& each) { return std::pair(each.id, each.moment); });
    found.erase(std::ranges::unique(found, {}, &Found::other).begin(), found.end());
}

}  // namespace

void TouchReporter::Compare(Placed& listener, std::vector<Found>& found) {
    Normalise(found);
    std::vector<Touch>& touches = listener.touches;
    const auto endTouch = [&](size_t index) {
        ended_.push_back({listener.collider, touches[index].other, touches[index].kind});
        touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(index));
    };

    for (size_t i = 0; i < found.size(); ++i) {
        const auto& [other, id, moment, kind] = found[i];
        const auto goesOn = [&, wanted = id, now = kind] {
            return touches[i].otherId == wanted && touches[i].kind == now;
        };
        while (i < touches.size() && touches[i].otherId <= id && !goesOn()) endTouch(i);

        if (i == touches.size() || !goesOn()) {
            touches.insert(touches.begin() + static_cast<std::ptrdiff_t>(i), {id, kind, other->collider});
            began_.push_back({listener.collider, other->collider, kind, moment});
        } else if (kind == TouchKind::Contact ? listener.hearsContactStay : listener.hearsStay) {
            stayed_.push_back({listener.collider, other->collider, kind});
        }
    }
    while (touches.size() > found.size()) endTouch(found.size());
}

void TouchReporter::EndAll(Placed& listener) {
    for (const Touch& touch : listener.touches)
        ended_.push_back({listener.collider, touch.other, touch.kind});
    listener.touches.clear();
}

void TouchReporter::End(Placed& listener, const Collider& other) {
    std::erase_if(listener.touches, [&](const Touch& touch) {
        if (touch.other != &other) return false;
        ended_.push_back({listener.collider, touch.other, touch.kind});
        return true;
    });
}

void TouchReporter::Report() {
    std::ranges::stable_sort(began_, {}, &Notice::moment);
    for (const Notice& notice : std::exchange(ended_, {})) Tell(notice, Phase::Ended);
    for (const Notice& notice : began_) Tell(notice, Phase::Began);
    for (const Notice& notice : stayed_) Tell(notice, Phase::Stayed);
    began_.clear();
    stayed_.clear();
}

void TouchReporter::ReportEndsOf(const Collider& collider) {
    std::vector<Notice> due;
    std::erase_if(ended_, [&](const Notice& notice) {
        const bool involved = notice.listener == &collider || notice.other == &collider;
        if (involved) due.push_back(notice);
        return involved;
    });
    for (const Notice& notice : due) Tell(notice, Phase::Ended);
}

void TouchReporter::Tell(const Notice& notice, Phase phase) {
    using Callback = void (Component::*)(Collider&);
    static constexpr Callback kCallbacks[2][3] = {
        {&Component::OnTriggerEntered, &Component::OnTriggerStayed, &Component::OnTriggerExited},
        {&Component::OnContactBegan, &Component::OnContactStayed, &Component::OnContactEnded}};

    if (!notice.listener || !notice.other) return;
    // An earlier report of this step may have switched one of them off.
    if (phase != Phase::Ended && !(notice.listener->IsRunning() && notice.other->IsRunning())) return;

    const Callback callback = kCallbacks[static_cast<int>(notice.kind)][static_cast<int>(phase)];
    const auto& components = notice.listener->object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        const ComponentClass& type = component.Class();
        const bool listens =
            notice.kind == TouchKind::Trigger ? type.hasTriggerCallback : type.hasContactCallback;
        if (listens && component.WasCreated())
            Guarded(type.name, [&] { (component.*callback)(*notice.other); });
    }
}

}  // namespace gm
