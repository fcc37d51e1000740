/*
 * Gives each tracked object a slot and the slot's current generation, which its handles compare to
 * learn whether it still lives. Slots are reused, serials are not.
 */
#include "engine/base/ref.h"

#include <vector>

#include "engine/base/type_query.h"

namespace gm {
namespace {

/// Slot 0 is that of every empty handle, and never has generation 0.
constexpr std::uint32_t kNoSlots[] = {1};

struct SlotTable {
    std::vector<std::uint32_t> generations{1};
    std::vector<std::uint32_t> free;
    std::uint64_t nextSerial = 1;
};

SlotTable& Slots() {
    static SlotTable table;
    return table;
}

}  // namespace

const std::uint32_t* Tracked::generations_ = kNoSlots;

Tracked::Tracked() : serial_(Slots().nextSerial++) {
    SlotTable& table = Slots();
    if (table.free.empty()) {
        table.free.push_back(static_cast<std::uint32_t>(table.generations.size()));
        table.generations.push_back(1);
        // Growing may have moved the array, and every handle reads through this pointer.
        generations_ = table.generations.data();
    }
    ticket_ = {table.free.back(), table.generations[table.free.back()]};
    table.free.pop_back();
}

Tracked::~Tracked() {
    Expire();
}

void Tracked::Expire() {
    // A subclass may expire itself before the destructor does; the second call must not free the
    // slot twice.
    if (!ticket_.Valid()) return;
    // With generation 1 raised to 2, old tickets fail, and the next tenant starts at 2.
    ++Slots().generations[ticket_.slot];
    Slots().free.push_back(ticket_.slot);
}

int TypeQuery::NextId() {
    static int next = 0;
    return next++;
}

}  // namespace gm
