/*
 * Adds the script line that hands the local hero copies of a catalogue item.
 */
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

void Give(Playtest&, const LineWords& words) {
    const auto definition = Catalogue::Load<SO_Item>(words[0]);
    if (!definition) throw PlayError("there is no item " + words[0]);
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero) throw PlayError("there is no hero");
    const int quality = words.Count() > 2 ? words.WholeNumber(2) : 0;

    // COUNT is 1 when left out, and 0 or less gives nothing. With words "ITEM 3 2" the loop makes
    // three copies, each changed to quality 2 if it is equipment; other items ignore QUALITY.
    for (int left = words.Count() > 1 ? words.WholeNumber(1) : 1; left > 0; --left) {
        const Asset<SO_Item> item = SO_Item::Copy(definition);
        if (const auto equipment = item.As<SO_ItemEquip>()) {
            equipment->ChangeQuality(static_cast<Qualities>(quality), true);
        }
        hero->AddItem(item, nullptr, false);
    }
}

const bool kAdded = AddScriptLines({{"give ITEM [COUNT] [QUALITY]", Give}});

}  // namespace
}  // namespace gm
