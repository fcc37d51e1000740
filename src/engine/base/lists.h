#pragma once

#include <algorithm>
#include <iterator>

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

}  // namespace gm
