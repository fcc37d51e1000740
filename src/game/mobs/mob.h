#pragma once

#include "game/creatures/creature.h"

namespace gm {

class AIController;
class ItemDrop;
class ShadowCaster;
class SO_Item;

/// A monster, boss, pet or mercenary: a creature with a rank, a level that scales it, and loot.
class Mob : public Creature {
public:
    enum class MobClassess { animal, undead, humanoid, mutant, elemental, demon, OTHER, mechanism };
    enum class MobPriority { normal, upper, elite, hero, miniBoss, boss };
    /// A modifier that changes a monster's stats, behaviour and look.
    enum class MobUppers {
        normal,
        ghostly,
        big,
        poison_1,
        poison_2,
        mad,
        vampire,
        strong,
        demonic,
        _endValue
    };

    MobClassess mobClass = MobClassess::animal;
    MobPriority mobPriority = MobPriority::normal;
    MobUppers upper = MobUppers::normal;
    bool upperWasUsed = false;
    /// Its Russian name is feminine.
    bool _fem = false;
    int Armor = 0;
    int XP_price = 0;
    /// It does not count towards clearing the floor.
    bool uncheckInGM = false;

    // Levelling

    /// The level is drawn from the floor.
    bool autoSetLvl = false;
    /// Added to the level drawn from the floor, which a summoner may raise before the draw.
    int extraLvl = 0;
    bool autoSetScale = true;
    bool useLevelBonuses = true;

    // Loot

    Ref<SceneObject> Coin1, Coin2, Coin3, Coin4, Coin5;
    int maxLoot = 6;
    std::vector<Ref<ItemDrop>> dropHeals;
    std::vector<Asset<SO_Item>> dropTrash, dropItems;

    FIELDS(mobClass, mobPriority, upper, upperWasUsed, _fem, Armor, XP_price, uncheckInGM, autoSetLvl,
           autoSetScale, useLevelBonuses, Coin1, Coin2, Coin3, Coin4, Coin5, maxLoot, dropHeals, dropTrash,
           dropItems)
    REMOTE_METHODS(AddToGM_RPC)

    /// The drops that were rolled at set-up, hidden until it dies.
    std::vector<Ref<SceneObject>> dropedGo;
    Ref<ShadowCaster> _shadowPolygon;

    using Creature::AsMob;
    Mob* AsMob() override { return this; }
    bool IsBoss() const { return mobPriority == MobPriority::boss; }

    static bool IsOfClass(const Creature& creature, MobClassess kind) {
        return creature.AsMob() && creature.AsMob()->mobClass == kind;
    }

    /// Levels the monster and rolls its loot; every call scales it again.
    void Init() override;
    /// Draws a modifier and applies it.
    void GetUpper();
    /// Applies the modifier once, or goes back to `normal` when it does not suit this monster.
    void UseUppers();
    /// Colours the figure and whatever it holds.
    void Tint(Color color);
    void EnableShadows(bool active);
    /// A monster stops regenerating while it is the target of a hero who carries a torch.
    void UpdateTargetProperties(bool selected, bool heroHasTorch) { canRegen = !(selected && heroHasTorch); }
    /// Prepares a summon, which dies after that many seconds.
    void InitializeSpawnedMob(float time);
    /// Registers another peer's monster with the hub.
    void AddToGM_RPC();
    /// Items drop for each player alone, so the copy of another peer's monster rolls them too, once.
    void RollOwnShareOfLoot();
    /// Creates the drops, hidden.
    void GenerateLoot();

protected:
    void OnDeath() override;

private:
    void ApplyLevel();
    void ChooseModifier(const AIController& ai);
    void GrowWithLevel();
    Routine KillDelay(float time);
    void ScatterRemains();

    bool rolledOwnShare_ = false;
};

}  // namespace gm
