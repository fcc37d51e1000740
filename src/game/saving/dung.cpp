/*
 * Converts items, scene objects and rotations to the plain records of a floor snapshot and back,
 * and checks records read from files before anything is built from them. Writing goes from
 * DungItem::Of and the DungObject constructors to ToTexts, which gives four texts in a fixed
 * order. FromTexts reads them in that order, tests the list lengths and then each value, and gives
 * back the whole snapshot or nothing. Items and templates are recorded by path and looked up again
 * when the floor is rebuilt.
 */
#include "game/saving/dung.h"

#include <numbers>

#include "engine/platform/json.h"
#include "game/items/item_drop.h"

namespace gm {
namespace {

// A quaternion holds half the angle, hence 360 and not 180: 90 degrees times this is pi / 4.
constexpr float kHalfRadiansPerDegree = std::numbers::pi_v<float> / 360;

// Far beyond any real floor, and small enough that no arithmetic on them overflows.
constexpr int kLargestFloor = 256;
constexpr int kLargestCount = 10'000;
// Totals are multiplied after loading: a score of 100,000,000 times the score factor of 10 is
// 1,000,000,000, which still fits an int.
constexpr int kLargestTotal = 100'000'000;
// Many times what the largest floor holds, and still rebuilt within a second or two.
constexpr int kMostObjects = 1'000;
constexpr int kMostMobs = 500;
constexpr int kMostBagEntries = 100;

template <class T>
Asset<T> LoadDefinition(const std::string& path) {
    // The full path is tried first and then its last segment, so a definition that moved to
    // another folder can still be found under its own name.
    const Asset<T> whole = Catalogue::Load<T>(path);
    return whole ? whole : Catalogue::Load<T>(LastSegment(path));
}

template <class Effect>
void AppendEffects(std::vector<Asset<Effect>>& effects, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // An effect that is no longer known is left out, and the item keeps the others.
        if (const Asset<Effect> effect = LoadDefinition<Effect>(path)) effects.push_back(effect);
    }
}

bool Within(int value, int most) {
    return value >= 0 && value <= most;
}

bool IsNearFloor(Vec2 position) {
    // A comparison with NaN is false, so a position that is not a number is refused as well.
    return std::abs(position.x) <= kLargestCount && std::abs(position.y) <= kLargestCount;
}

bool IsSound(const DungItem& item) {
    return Within(item.count, kLargestCount);
}

bool IsSound(const DungObject& kept) {
    // An object that is not a drop has an empty item with count 0, which passes.
    return IsNearFloor(kept.position) && !kept.path.empty() && IsSound(kept.dropItem);
}

bool IsSound(const DungMob& mob) {
    // The cast picks the overload for DungObject. Without it this function would call itself
    // without end.
    return IsSound(static_cast<const DungObject&>(mob)) && Within(mob.lvl, kLargestCount) &&
           std::abs(mob.hp_cur) <= kLargestTotal;
}

template <class Record>
bool AreSound(const std::vector<Record>& records) {
    return std::ranges::all_of(records, [](const Record& record) { return IsSound(record); });
}

// Guards the cells that the rebuild writes into the grid. The sides are checked before they are
// multiplied, so the product is at most 65,536. The upper edge is excluded: with a width of 20, x
// may run from 0 to 19.
bool HasSoundGrid(const Dung& dung) {
    const Cell size = dung.floorSize;
    if (dung.floor.empty() || !Within(size.x, kLargestFloor) || !Within(size.y, kLargestFloor)) return false;
    if (Count(dung.floor) > size.x * size.y) return false;
    const auto inside = [&](Vec2 at) { return at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y; };
    return inside(dung.position) && std::ranges::all_of(dung.floor, inside);
}

bool IsSound(const Dung& dung) {
    for (const int total : {dung.mp_cur, dung.xp_cur, dung.deep, dung.score, dung.killedMobs, dung.maxMobs}) {
        if (!Within(total, kLargestTotal)) return false;
    }
    // At least 1, because a hero is not restored dead; RecordHero raises lower values to match. A
    // static location has no recorded grid, so only its position is checked.
    return dung.hp_cur >= 1 && Within(dung.inv_mod, kLargestCount) &&
           (dung.staticLocation ? IsNearFloor(dung.position) : HasSoundGrid(dung));
}

}  // namespace

Quaternion Quaternion::FromDegrees(float degrees) {
    return {0, 0, std::sin(degrees * kHalfRadiansPerDegree), std::cos(degrees * kHalfRadiansPerDegree)};
}

// Doubles the half angle that atan2 finds and rounds to hundredths, so 90.00001 comes back as 90.
// A turn of 270 stays 270, because its half angle of 135 is within the range of atan2.
float Quaternion::Degrees() const {
    // A quarter turn must come back exact: wall pieces choose their picture by it.
    return Round(std::atan2(z, w) / kHalfRadiansPerDegree * 100) / 100;
}

// An item without a path gives the empty record, which the callers take as nothing to save. Items
// that are not usable count as one.
DungItem DungItem::Of(const Asset<SO_Item>& item) {
    if (!item || item->savingObjectPath.empty()) return {};
    DungItem record{item->savingObjectPath, {}, 1};
    if (const auto usable = item.As<SO_ItemUsable>()) record.count = usable->count;
    if (const auto equipment = item.As<SO_ItemEquip>()) {
        record.quality = equipment->Quality;
        for (const Asset<ItemEffect>& effect : equipment->Effects()) record.effects.push_back(effect->path);
    }
    return record;
}

Asset<SO_Item> DungItem::Make() const {
    const Asset<SO_Item> definition = path.empty() ? nullptr : LoadDefinition<SO_Item>(path);
    if (!definition) return nullptr;
    // Quality and effects are changed below, so this must be a copy; the definition is shared by
    // other items. The count is left to the callers: the bag calls Make once for each piece, and a
    // drop sets its stack afterwards.
    Asset<SO_Item> item = SO_Item::Copy(definition);
    if (const auto equipment = item.As<SO_ItemEquip>()) {
        equipment->ChangeQuality(quality, false);
        if (const auto weapon = item.As<SO_ItemWeapon>()) AppendEffects(weapon->effects, effects);
        if (const auto armor = item.As<SO_ItemArmor>()) AppendEffects(armor->effects, effects);
        // The record lists the default effects too.
        equipment->NormalizeEffects();
    }
    return item;
}

DungObject::DungObject(const SceneObject& object, std::string templatePath)
    : position(object.Position()),
      rotation(Quaternion::FromDegrees(object.Rotation())),
      size(object.LocalScale()),
      path(std::move(templatePath)) {}

// The item's path is repeated as the object's own, because a record with an empty path is refused
// on reading.
DungObject::DungObject(const SceneObject& object, const DungItem& item) : DungObject(object, item.path) {
    drop = true;
    dropItem = item;
}

std::vector<std::string> FloorSnapshot::ToTexts() const {
    return {ToJson(dung), ListToJson(DO), ListToJson(DO_mob), ListToJson(inv)};
}

std::optional<FloorSnapshot> FloorSnapshot::FromTexts(const std::vector<std::string>& texts) {
    const auto header = FromJson<Dung>(texts.at(0));
    const auto objects = ListFromJson<DungObject>(texts.at(1));
    const auto mobs = ListFromJson<DungMob>(texts.at(2));
    const auto bag = ListFromJson<DungItem>(texts.at(3));
    if (!header || !objects || !mobs || !bag) return std::nullopt;
    // The lengths are tested before the walk through the records. One bad record refuses the whole
    // snapshot, so a floor is not rebuilt in part.
    if (Count(*objects) > kMostObjects || Count(*mobs) > kMostMobs || Count(*bag) > kMostBagEntries)
        return std::nullopt;
    if (!IsSound(*header) || !AreSound(*objects) || !AreSound(*mobs) || !AreSound(*bag)) return std::nullopt;
    return FloorSnapshot{*header, *objects, *mobs, *bag};
}

Ref<SceneObject> ResourcesLoad(const std::string& path) {
    const Ref<SceneObject> whole = Scene::Template(path);
    return whole ? whole : Scene::Template(LastSegment(path));
}

}  // namespace gm
