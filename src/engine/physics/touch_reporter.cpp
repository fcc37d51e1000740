/*
 * Turns what a collider touches now into notices of beginnings, stays and ends, and delivers them
 * to its object's components. A Comparison walks the listener's stored touches and the new
 * findings side by side, both by rising id, and updates the stored list as it goes; GoOn, End and
 * EndAll work from the stored list alone. Notices queue up until Report, or ReportEndsOf for one
 * collider's ends, passes them to Tell. Adding or dropping a touch must also adjust the other
 * collider's touchedBy_, or that count drifts.
 */
#include "engine/physics/touch_reporter.h"

#include <algorithm>

namespace gm {
namespace {

/// Sorts by id, and keeps the earliest finding of each collider.
void Normalise(std::vector<Found>& found) {
    // Strictly rising ids are already sorted and free of repeats. Otherwise id 4 at 0.5, 2 at 0, 4
    // at 0.25 becomes 2 at 0, 4 at 0.25.
    const auto notRising = [](const Found& a, const Found& b) { return a.id >= b.id; };
    if (std::ranges::adjacent_find(found, notRising) == found.end()) return;
    std::ranges::sort(found, {}, [](const Found& each) { return std::pair(each.id, each.moment); });
    found.erase(std::ranges::unique(found, {}, &Found::other).begin(), found.end());
}

}  // namespace

void TouchReporter::Forget(const Touch& touch) {
    if (Collider* const other = touch.other.Peek()) --other->touchedBy_;
}

// Needs findings whose ids never fall. With stored ids 2, 5, 7 and findings 5, 6: 2 ends, 5 goes
// on, 6 is inserted before 7, and Finish ends 7.
void TouchReporter::Comparison::Add(const Found& found) {
    if (found.id == lastId_) return;
    lastId_ = found.id;
    std::vector<Touch>& touches = listener_.touches;
    // The same collider under another kind does not go on: the old touch ends and a new one
    // begins.
    const auto goesOn = [&] {
        return touches[next_].otherId == found.id && touches[next_].kind == found.kind;
    };
    while (next_ < touches.size() && touches[next_].otherId <= found.id && !goesOn()) EndNext();

    // Most touches go on unheard, and then the other collider is not looked at.
    if (next_ == touches.size() || !goesOn()) {
        Collider* const other = found.other->collider;
        touches.insert(touches.begin() + static_cast<std::ptrdiff_t>(next_), {found.id, found.kind, other});
        ++other->touchedBy_;
        reporter_.began_.push_back({listener_.collider, other, found.kind, found.moment});
    } else if (found.kind == TouchKind::Contact ? listener_.hearsContactStay : listener_.hearsStay) {
        reporter_.stayed_.push_back({listener_.collider, touches[next_].other, found.kind});
    }
    ++next_;
}

void TouchReporter::Comparison::Finish() {
    while (listener_.touches.size() > next_) EndNext();
}

// Erasing moves the following touch into place, so next_ stays where it is. The notice is queued
// first, while the entry still exists.
void TouchReporter::Comparison::EndNext() {
    std::vector<Touch>& touches = listener_.touches;
    reporter_.ended_.push_back({listener_.collider, touches[next_].other, touches[next_].kind});
    TouchReporter::Forget(touches[next_]);
    touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(next_));
}

void TouchReporter::Compare(Placed& listener, std::vector<Found>& found) {
    Normalise(found);
    Comparison comparison(*this, listener);
    for (const Found& each : found) comparison.Add(each);
    comparison.Finish();
}

void TouchReporter::GoOn(const Placed& listener) {
    // A sight ring goes on touching most of a crowd, and hears of no stays.
    if (!listener.hearsStay && !listener.hearsContactStay) return;
    for (const Touch& touch : listener.touches) {
        if (touch.kind == TouchKind::Contact ? listener.hearsContactStay : listener.hearsStay)
            stayed_.push_back({listener.collider, touch.other, touch.kind});
    }
}

void TouchReporter::EndAll(Placed& listener) {
    // The stored touches no longer match what the last hits led to, so those hits must not vouch
    // for them.
    listener.lastHitsHold = false;
    for (const Touch& touch : listener.touches) {
        ended_.push_back({listener.collider, touch.other, touch.kind});
        Forget(touch);
    }
    listener.touches.clear();
}

void TouchReporter::End(Placed& listener, const Collider& other) {
    std::erase_if(listener.touches, [&](const Touch& touch) {
        if (touch.other != &other) return false;
        ended_.push_back({listener.collider, touch.other, touch.kind});
        Forget(touch);
        listener.lastHitsHold = false;
        return true;
    });
}

void TouchReporter::Report() {
    // Stable, so beginnings at the same moment keep the order in which they were queued.
    std::ranges::stable_sort(began_, {}, &Notice::moment);
    // The queue is emptied before the first callback, so ends queued by callbacks wait in ended_
    // without disturbing this loop.
    for (const Notice& notice : std::exchange(ended_, {})) Tell(notice, Phase::Ended);
    for (const Notice& notice : began_) Tell(notice, Phase::Began);
    for (const Notice& notice : stayed_) Tell(notice, Phase::Stayed);
    began_.clear();
    stayed_.clear();
}

void TouchReporter::ReportEndsOf(const Collider& collider) {
    // Taken out of the queue before telling, so that Report does not tell them again.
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
    // Rows follow the values of TouchKind, columns those of Phase; reordering either enum means
    // reordering this table.
    static constexpr Callback kCallbacks[2][3] = {
        {&Component::OnTriggerEntered, &Component::OnTriggerStayed, &Component::OnTriggerExited},
        {&Component::OnContactBegan, &Component::OnContactStayed, &Component::OnContactEnded}};

    if (!notice.listener || !notice.other) return;
    // An earlier report of this step may have switched one of them off.
    if (phase != Phase::Ended && !(notice.listener->IsRunning() && notice.other->IsRunning())) return;

    const Callback callback = kCallbacks[static_cast<int>(notice.kind)][static_cast<int>(phase)];
    const auto& components = notice.listener->object->Components();
    // By index, with the size read anew each time, because a callback may add components.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        const ComponentClass& type = component.Class();
        // Stays come by the hundred in a crowd, and most listeners only care for beginnings and ends.
        const bool listens =
            phase == Phase::Stayed
                ? (notice.kind == TouchKind::Trigger ? type.hasTriggerStay : type.hasContactStay)
                : (notice.kind == TouchKind::Trigger ? type.hasTriggerCallback : type.hasContactCallback);
        if (listens && component.WasCreated())
            Guarded(type.name, [&] { (component.*callback)(*notice.other); });
    }
}

}  // namespace gm
