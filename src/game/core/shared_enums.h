#pragma once

// These values are stored and sent as numbers: add to the end only.
namespace gm {

/// A location's floor or boss scene is "floor_" followed by its name.
enum class Locations {
    catacombs,
    crypt,
    catacombsBoss,
    prison,
    prisonBoss,
    tomb,
    _shop,
    _ambush,
    waterDung,
    waterDungBoss,
    town,
    tutorial,
    ruins,
    altarOfLight,
    altarBoss,
    _treasury,
    miniBossArena,
    CUSTOM_MAP,
};

namespace c {

/// A cell of a floor grid. `destr` is an inner wall that may be built breakable.
enum class TileTypes { empty, wall, floor, destr };

/// How a floor is laid out.
enum class MapTypes {
    CATACOMBS,
    PRISON,
    BOSS,
    CRYPT,
    TOMB,
    _SHOP,
    _AMBUSH,
    WATERDUNG,
    TOWN,
    TUTORIAL,
    RUINs,
    ALTAR,
    _TREASURY,
    _MINIBOSS,
    PALACE,
    _LAIR,
    CUSTOM_MAP,
};

/// The value is the side of a square floor in cells.
enum class MapSizes { verySmall = 26, small = 32, middle = 38, large = 46, giant = 55 };

/// The side a creature fights on.
enum class Factions { Human, Monster, Environment, Demons, HumanNoFriendly, _NoFaction };

/// A speed factor that only takes values strictly between 0 and 10.
class SpeedFactor {
public:
    operator float() const { return value; }
    SpeedFactor& operator=(float factor) {
        if (factor > 0 && factor < 10) value = factor;
        return *this;
    }

private:
    float value = 1;
};

inline SpeedFactor worldSpeed;

}  // namespace c
}  // namespace gm
