/*
 * Moves a hero's skill levels between the stored preferences, the fields of the Controller and the
 * other peers. One table, kLevels, ties each field to its key and drives loading, sending and
 * receiving alike. SetUpLoadout first stores the starting skills, then loads the levels for the
 * hero's weapon, and when connected sends all levels as one text. The receiving side assigns them
 * by position, so the sender and the receiver need the same table order.
 */
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/progression/so_skill.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// One row of the table; the member pointer lets a single loop fill fields that have different
// names.
struct SkillLevel {
    float SkillLoadout::*field;
    /// Stored under "skill_" and this.
    const char* id;
    // Used when nothing is stored under the key, so it does not override a stored 0.
    int fallback;
    // Limits only what LoadPrefs reads; the text for the peers carries every row.
    WeaponTypes loadedFor;
};

using L = SkillLoadout;
using enum WeaponTypes;

/// In the order of the loadout string, which peers rely on.
constexpr SkillLevel kLevels[] = {
    {&L::warSpAtck1, "spdAtck", 1, melee},
    {&L::warSpAtck2, "spdAtckStun", 0, melee},
    {&L::warSpAtck3, "spdAtckDmg", 0, melee},
    {&L::warStrAtck1, "strAtck", 1, melee},
    {&L::warStrAtck3, "strAtckRange", 0, melee},
    {&L::warStrAtck2, "strAtck360", 0, melee},
    {&L::warSpec3, "blockWalkable", 0, melee},
    {&L::archSpAtck1, "spdArch", 1, bows},
    {&L::archSpAtck2, "spdArchSpeed", 0, bows},
    {&L::archSpAtck3, "spdArchMulti", 0, bows},
    {&L::archStrAtck1, "strArch", 1, bows},
    {&L::archStrAtck2, "strAtckSniper", 0, bows},
    {&L::archStrAtck3, "strArchThrough", 0, bows},
    {&L::archSpec1, "spcArchHide", 1, bows},
    {&L::archSpec2, "spcArchExpl", 0, bows},
    {&L::archSpec3, "spcArchRoll", 0, bows},
    {&L::wizSpAtck1, "wizFireball", 1, stuffs},
    {&L::wizSpAtck2, "wizLightball", 0, stuffs},
    {&L::wizSpAtck3, "wizLightblade", 0, stuffs},
    {&L::wizStrAtck1, "wizControl", 1, stuffs},
    {&L::wizStrAtck2, "wizPoison", 0, stuffs},
    {&L::wizStrAtck3, "wizHeal", 1, stuffs},
    {&L::wizSpec1, "wizInferno", 0, stuffs},
    {&L::wizSpec2, "wizBlackFire", 0, stuffs},
    {&L::huntSpAtck1, "huntAtckSpd", 1, melee},
    {&L::huntSpAtck2, "huntAtckBlood", 0, melee},
    {&L::huntSpAtck3, "huntAtckRange", 0, melee},
    {&L::huntStrAtck1, "huntArchMain", 1, melee},
    {&L::huntStrAtck2, "huntArchMulti", 0, melee},
    {&L::huntStrAtck3, "huntArchStun", 0, melee},
    {&L::huntSpec1, "huntSpecStep", 1, melee},
    {&L::huntSpec2, "huntSpecThrow", 0, melee},
    {&L::huntSpec3, "huntSpecSign", 0, melee},
    {&L::bersSpAtck1, "bersAtckStun", 1, melee},
    {&L::bersSpAtck2, "bersAtckDefence", 0, melee},
    {&L::bersSpAtck3, "bersAtckBloodMP", 0, melee},
    {&L::bersStrAtck1, "bersStrRotate", 1, melee},
    {&L::bersStrAtck2, "bersStrRandom", 0, melee},
    {&L::bersStrAtck3, "bersStrRangeOnce", 0, melee},
    {&L::bersSpec1, "bersSpecAngry", 1, melee},
    {&L::bersSpec2, "bersSpecMad", 0, melee},
    {&L::bersSpec3, "bersSpecBloodHP", 0, melee},
    {&L::necrSpAtck1, "necrSpd_DarkSphere", 1, stuffs},
    {&L::necrSpAtck2, "necrSpd_Flame", 0, stuffs},
    {&L::necrSpAtck3, "necrSpd_Soul", 0, stuffs},
    {&L::necrStrAtck1, "necrStr_Spawner", 1, stuffs},
    {&L::necrStrAtck2, "necrStr_Blood", 0, stuffs},
    {&L::necrStrAtck3, "necrStr_Ress", 0, stuffs},
    {&L::necrSpec1, "necrSpec_Skeletons", 1, stuffs},
    {&L::necrSpec2, "necrSpec_Archers", 0, stuffs},
    {&L::necrSpec3, "necrSpec_Zombies", 0, stuffs},
};

// Reads the preferences afresh on each call, not the controller's fields. For warSpec3 the
// prefixed key wins, then the bare one, and with neither the level is 0.
int StoredLevel(const SkillLevel& level) {
    // Older profiles keep the third block's level under its bare id.
    const int fallback =
        level.field == &L::warSpec3 ? PrefStore::GetInt(level.id, level.fallback) : level.fallback;
    return PrefStore::GetInt(HeroProgress::SkillKey(level.id), fallback);
}

/// The screens show a class's first skills at level 1, but the fallbacks of some are 0.
void StoreStartingSkills(CharacterClasses heroClass) {
    for (const Asset<SO_Skill>& skill : SkillsDataBase::Load()->Of(heroClass)) {
        const std::string key = HeroProgress::SkillKey(skill->nameID);
        // Writes only where no key exists, so levels already earned survive, and calling this at
        // each set-up is harmless.
        if (skill->_default && !PrefStore::HasKey(key)) PrefStore::SetInt(key, skill->BaseLevel());
    }
}

}  // namespace

void Controller::SetUpLoadout() {
    // Must come before LoadPrefs and the sending, both of which would otherwise read the table's
    // fallbacks for skills that start at a higher level.
    if (const Ref<Character> hero = Get<Character>()) StoreStartingSkills(hero->charClass);
    LoadPrefs();
    // GameManager::Instance is used without a test, so it must exist before this is called.
    if (GameManager::Instance->isConnected) {
        Network::Call(*this, Peers::allBuffered, "LoadLoadout_RPC", GetLoadoutForRPC());
    }
}

void Controller::LoadPrefs() {
    const Ref<Character> hero = Get<Character>();
    if (!hero) return;
    for (const SkillLevel& level : kLevels) {
        // Chosen by weapon, not by class: a hero with melee loads the warrior, hunter and
        // berserker rows together. Fields of other weapons keep the values they had.
        if (level.loadedFor == hero->weaponType) this->*level.field = static_cast<float>(StoredLevel(level));
    }
}

std::string Controller::GetLoadoutForRPC() {
    std::string text;
    // Takes every row whatever the weapon, so the count is the same for all heroes. A colon
    // follows each number, the last one too: levels 3, 0 and 1 become "3:0:1:".
    for (const SkillLevel& level : kLevels) text += ToText(StoredLevel(level)) + ':';
    return text;
}

void Controller::LoadLoadout_RPC(const std::string& value) {
    // Only the owner may set these levels; a text from another peer is ignored.
    if (!Network::SenderOwns(*this)) return;
    int count = 0;
    for (const std::string& piece : Split(value, ':')) {
        const std::optional<int> level = ParseInt(piece);
        // A piece that is not a number, such as an empty one after the last colon, is passed over
        // without using up a row. Numbers beyond the end of the table are ignored.
        if (level && count < Count(kLevels)) this->*kLevels[count++].field = static_cast<float>(*level);
    }
    // With too short a text, the rows it did cover stay assigned and the later fields keep their
    // old values.
    if (count < Count(kLevels)) Log::Error("A loadout holds {} skill levels of {}", count, Count(kLevels));
}

}  // namespace gm
