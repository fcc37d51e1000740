#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/generation/floor.h"
#include "game/generation/floor_room.h"
#include "game/generation/weighted_picks.h"

namespace gm {

class Creature;
class GenerationManager;
class RandomMob;
class TileMap;
class WorldGrid;

struct LevelLists {
    std::vector<Ref<SceneObject>> mobsList;
    FIELDS(mobsList)
};

/// The floor builder: what a location is made of, and the steps that turn a grid into tiles and fill it.
/// The layouts are its subclasses.
class Generation : public Component {
public:
    using Room = FloorRoom;
    using Templates = std::vector<Ref<SceneObject>>;

    static inline Ref<Generation> Instance;

    // The scene's parts
    Ref<TileMap> tilemap_Floor, tilemap_FloorTop, tilemap_Walls, tilemap_Minimap;
    /// The shadow pass first scans the path grid and the walkability grid.
    bool ResacnPathOnStart = true;
    /// The floor's size in cells, which also bounds the camera. Layouts set it themselves.
    int sizeX = 0;
    int sizeY = 0;
    /// One hero per class, in class order.
    Templates characters;

    // Tiles and dressing
    Asset<Tile> floorTile, wallsTile, bgTile, floorMinimap, wallsMinimap, bgMinimap;
    /// Used instead of `wallsTile` when set.
    Asset<Tile> wallsTileFull;
    bool generateBackground = false;
    std::vector<RandomGenTile> randomTile;
    /// Copied onto every wall cell, when set.
    Ref<SceneObject> shadowPrefab;
    Ref<SceneObject> DestrWalls;
    bool useDestrWalls = false;
    Templates decorations, decorOnWalls, UsableObjectsOnWalls;
    float ChanceOfUsableObjectsOnWalls = 0.2f;
    /// Hung at even steps along the north walls: chance alone leaves most rooms unlit.
    Ref<SceneObject> wallLamp;
    /// Dressing that nothing collides with: for the middle of a room, its corners and the foot of its walls.
    Ref<SceneObject> centrePiece, cornerPiece, wallDebris;

    // Hand-made rooms
    std::vector<ManualRoomChances> AllManualRooms;
    /// The chance that a layout may use them at all, and then the chance per room.
    float changeOfAltGeneration = 0.5f;
    float changeOfManualRoom = 0.1f;
    /// The chance that one of their placeholders becomes a monster.
    float chanceOfEnemy = 0.4f;

    // Monsters and traps
    /// By depth; the last serves every deeper floor.
    std::vector<LevelLists> monstersLevelLists;
    LevelLists GenerateOnAnyFloor;
    /// Mini-bosses, and the doors of their rooms.
    Templates MonsterHeroes, doors;
    /// Cheap, dear, on a wall, and three cells wide.
    Templates trapsObjects1, trapsObjects2, trapsOnWalls, trapsOnWalls_x3;

    // Things to use and to break
    Ref<SceneObject> stairs;
    Templates Altars, AltarsOnWall, Gates;
    /// Containers of the cheap, middle and rich tier.
    Templates destrObjects1, destrObjects2, destrObjects3;
    Templates destrObjectsOnWall_1, destrObjectsOnWall_2, destrObjectsOnWall_3;
    Templates destrObjectRandomRotation90;

    FIELDS(tilemap_Floor, tilemap_FloorTop, tilemap_Walls, tilemap_Minimap, sizeX, sizeY, ResacnPathOnStart,
           characters, floorTile, wallsTile, bgTile, floorMinimap, wallsMinimap, bgMinimap, wallsTileFull,
           generateBackground, randomTile, shadowPrefab, DestrWalls, useDestrWalls, decorations, decorOnWalls,
           UsableObjectsOnWalls, ChanceOfUsableObjectsOnWalls, wallLamp, centrePiece, cornerPiece, wallDebris,
           AllManualRooms, changeOfAltGeneration, changeOfManualRoom, chanceOfEnemy, monstersLevelLists,
           GenerateOnAnyFloor, MonsterHeroes, doors, trapsObjects1, trapsObjects2, trapsOnWalls,
           trapsOnWalls_x3, stairs, Altars, AltarsOnWall, Gates, destrObjects1, destrObjects2, destrObjects3,
           destrObjectsOnWall_1, destrObjectsOnWall_2, destrObjectsOnWall_3, destrObjectRandomRotation90)

    // The floor in play
    Ref<GenerationManager> GenerManager;
    /// None on a hand-made floor.
    std::optional<Floor> floor;
    std::vector<Room> rooms;
    size_t stairsRoomIndex = 0;
    /// The cells that placed objects have taken.
    Grid<bool> occupieds;
    Ref<SceneObject> stairsOnThisFloor;
    /// A co-op guest has received the host's grid.
    bool WasGetBoolMap = false;

    /// Seeds the random stream anew and makes this the active builder.
    void Init();
    /// Creates the local hero, or moves the one that came down the stairs.
    void CreatreCharacter(Vec2 position);
    /// Sets `sizeX` and `sizeY` and makes a walkability grid of that size.
    void SetSize(Cell size);
    /// Turns `floor` into tiles and breakable walls.
    void BuildFloor(bool destroyOld);
    /// `decorsOnly` leaves out the usable objects, which a snapshot brings back itself.
    void BuildDecorations(bool decorsOnly);
    /// Brings the walls' collider and shadows up to date and rescans the grids.
    void UpdateShadowPolygons();
    /// In seconds. A shared rooms floor and the palace's own pass come sooner than the rest.
    static constexpr float kEarlyShadowDelay = 0.05f;
    static constexpr float kShadowDelay = 0.1f;
    void ScheduleShadowPass(float delay);
    /// Lays out, builds and fills a floor of rooms. In a co-op room the host does, and the guests follow.
    void GenerateRoomsFloor(float shadowDelay);

    bool IsWaitingForHost() const { return floorWait.IsRunning(); }

    /// Levels added to a monster of the stairs room: from `least` up to, but without, `top`.
    struct LevelLift {
        int least = 0, top = 0;
    };
    /// From the depth and the hero's level.
    static int GetRandomMobLvl();
    /// Tops up the rooms that got few containers or few monsters.
    void ReBuildRoomsContent();
    /// Puts a mini-boss into the room, and doors into its doorways.
    void CreateMiniboss(const Room& room);
    /// Its centre cell gets the hero or the stairs, its other cells traps and monsters.
    void BuildCreatures(Room& room, bool startRoom, bool stairsRoom);
    /// A standing altar in the room's middle, or one set into its north or east wall.
    void BuildAltars(const Room& room);

protected:
    /// Fills a floor that has no rooms.
    void RandomGen();
    /// Resolves a hand-made room's chests, and keeps its monster placeholders for `ResolvePlaceholders`.
    void GatherPlaceholders(const SceneObject& room);
    void ResolvePlaceholders();
    /// The parent of what the builder has placed, apart from creatures and containers.
    Ref<SceneObject> Placed();

private:
    /// Where and how turned an object stands.
    struct Spot {
        Vec2 position;
        float rotation = 0;
    };

    // generation.cpp
    void GenerateWalls();
    Routine WaitWhileFloorGenerate();
    Routine WaitWhileHostLoad();
    static WorldGrid& Walkability();
    /// One of the templates on every peer, the only one without a draw; nothing for an empty list.
    static Ref<SceneObject> CreateOneOf(const Templates& templates, Spot spot);
    /// The same, but drawn even from a list of one.
    static Ref<SceneObject> CreateAnyOf(const Templates& templates, Spot spot);
    void Adopt(Ref<SceneObject> made);
    bool IsFreeFloor(Cell cell) const { return floor->IsFloor(cell) && !occupieds.Get(cell); }

    // generation_tiles.cpp
    void CreateTile(Cell cell, c::TileTypes type);
    void AdoptTileObject(Ref<SceneObject> made, Cell cell, c::TileTypes type);
    bool WantsLamp(Cell cell) const;
    void LayCentrePieces();
    void DressWallFoot(Cell cell);
    Ref<SceneObject> Decorate(Cell cell, bool usablesAllowed);

    // generation_population.cpp
    void BuildOtherForRooms();
    size_t FarthestStairsRoom() const;
    void PlaceHeroOrStairs(const Room& room, bool startRoom, bool stairsRoom);
    Room* LargestFreeRoom(const Room* except);
    void PlaceInSomeWall(const Templates& templates);
    /// Puts the hero, or else the stairs, on a free cell anywhere on the floor.
    void Gen2(bool character);
    Cell FindHeroCell() const;
    Cell FindStairsCell(Cell hero) const;

    // generation_creatures.cpp
    void BuildRoomTrap(Room& room, Cell cell);
    bool WantsMonster(const Room& room) const;
    /// Any of the templates, then its turn by whole degrees; nothing for an empty list.
    static Ref<SceneObject> CreateTurnedAnyOf(const Templates& templates, Cell cell);
    /// The level is drawn once the template is chosen.
    Ref<Creature> CreateMonster(Cell cell, const std::function<int()>& level);
    Ref<Creature> CreateRoomMonster(Room& room, Cell cell, std::optional<LevelLift> lift);
    void RandomEnemies(Cell hero);
    void BuildCaveTrap(Cell cell, bool dear);
    /// A door where the ring cell is a doorway along that direction of wall.
    void TryMinibossDoor(Cell cell, Cell along);

    // generation_environment.cpp
    std::optional<RoomSide> GetGoodWall(const Room& room) const;
    static Spot WallSpot(const Room& room, RoomSide side, Vec2 middle);
    void CreateWide(const Templates& templates, Spot spot);
    void BuildEnvironment(Room& room);
    void BuildManualRoom(const Room& room);
    void CreateContainer(Cell cell, int tier);
    void TopUpContainer(Cell cell);
    std::optional<Cell> GetEmptySpaceInRoom(const Room& room) const;
    void RandomEnvironment();

    std::vector<Ref<RandomMob>> randomMobsTempList;
    Ref<SceneObject> placedRoot;
    RoutineHandle floorWait;
    /// Where the hero starts in a cave.
    Cell charPos{0, 0};
};

/// The builder of rooms-and-corridors floors, and of hand-made ones.
class GenerateCatacombs : public Generation {};

/// Adds its altars, containers, roaming monsters, overlays and decorations to the floor's builder.
class MOD_Generate : public Generation {
public:
    void OnCreated() override;
};

}  // namespace gm
