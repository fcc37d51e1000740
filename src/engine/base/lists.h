#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>

namespace gm {

template <class List>
int Count(const List& list) {
    return static_cast<int>(std::size(list));
}

template <class List>
bool HasIndex(const List& list, int index) {
    return index >= 0 && index < Count(list);
}

/// -1 when the list lacks it.
template <class List, class Item>
int IndexOf(const List& list, const Item& item) {
    const auto found = std::find(std::begin(list), std::end(list), item);
    return found == std::end(list) ? -1 : static_cast<int>(std::distance(std::begin(list), found));
}

template <class List, class Item>
bool Contains(const List& list, const Item& item) {
    return IndexOf(list, item) >= 0;
}

/// Whether there was one to remove.
template <class List, class Item>
bool RemoveFirst(List& list, const Item& item) {
    const int index = IndexOf(list, item);
    if (index >= 0) list.erase(list.begin() + index);
    return index >= 0;
}

namespace detail {

template <bool kPastEquals>
std::size_t SortedPlace(std::span<const float> sorted, float value) {
    if (sorted.empty()) return 0;
    const auto before = [value](float each) { return kPastEquals ? each <= value : each < value; };
    const float* base = sorted.data();
    std::size_t count = sorted.size();
    // The place lies within [base, base + count].
    while (count > 1) {
        const std::size_t half = count / 2;
        base = before(base[half - 1]) ? base + half : base;
        count -= half;
    }
    return static_cast<std::size_t>(base - sorted.data()) + (before(*base) ? 1 : 0);
}

}  // namespace detail

/// As `std::lower_bound` and `std::upper_bound` for numbers in rising order, as places, and without the
/// branches that a search among a moving crowd keeps mispredicting.
inline std::size_t LowerBound(std::span<const float> sorted, float value) {
    return detail::SortedPlace<false>(sorted, value);
}
inline std::size_t UpperBound(std::span<const float> sorted, float value) {
    return detail::SortedPlace<true>(sorted, value);
}

}  // namespace gm
