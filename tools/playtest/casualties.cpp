/*
 * Counts kills and deaths into a play record by remembering living creatures from frame to frame
 * and noticing which of them have died.
 */
#include "playtest/casualties.h"

#include <map>

#include "engine/core.h"
#include "engine/scene/engine.h"
#include "game/creatures/creature.h"

namespace gm {
namespace {

class Casualties : public System {
public:
    // Nothing is counted while this is null. The record is not owned and has to outlive the
    // counting.
    PlayRecord* record = nullptr;

    /// What died in this frame is not yet destroyed here.
    void PrepareDrawing() override {
        if (!record) return;
        for (const Ref<Creature>& creature : Scene::FindAll<Creature>()) {
            if (creature->alive) living.try_emplace(creature->Serial(), creature);
        }
        // A dead creature is counted as it leaves the map, and the dead are not added again, so
        // each death counts once. One that vanished while alive is dropped uncounted.
        std::erase_if(living, [this](const auto& entry) {
            const Ref<Creature>& creature = entry.second;
            if (creature && !creature->alive) Count(*creature);
            return !creature || !creature->alive;
        });
    }

private:
    void Count(const Creature& fallen) {
        // Humans who are not heroes count as neither.
        if (fallen.AsHero()) {
            record->deaths++;
        } else if (fallen.faction != c::Factions::Human) {
            record->kills++;
        }
    }

    std::map<std::uint64_t, Ref<Creature>> living;
};

}  // namespace

REGISTER_SYSTEM(Casualties, 1000)

void CountCasualtiesInto(PlayRecord& record) {
    GetSystem<Casualties>().record = &record;
}

}  // namespace gm
