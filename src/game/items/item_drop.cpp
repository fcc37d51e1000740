// A drop's set-up, its recipe and quality rolls, its throw and its landing.

#include "game/items/item_drop.h"

#include "engine/animation/animator.h"
#include "engine/audio/sound.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/loot_rules.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr float kPickUpDelay = 0.05f;
/// Outlasts the jump, whose landing reports the hero's touch anew.
constexpr float kDiscardedDelay = 1;
constexpr float kMaxThrowSpeed = 6;
constexpr int kMaxIdlingDrops = 25;
constexpr float kLieStillChance = 0.3f;

// Dearer items than these are no recipes yet.
constexpr PriceCap kEarlyRecipeCap[] = {{2, 600}};
constexpr PriceCap kRecipeCaps[] = {{4, 1000}, {9, 1400}};
constexpr PriceCap kBossRecipeCaps[] = {{2, 1000}, {4, 1400}, {9, 2000}};
constexpr float kBossRecipeCapChance = 0.95f;

constexpr float kUsableRecipeChance = 0.08f;
constexpr float kUsableRecipePause = 330;
constexpr float kGearRecipePause = 380;

// Cheaper gear becomes a recipe more often. The middle chance covers 450 to 800, both included.
float GearRecipeChance(int price) {
    if (price < 450) return 0.11f;
    return price > 800 ? 0.065f : 0.085f;
}

/// Whether the camp can make such an item yet.
bool HasWorkshopFor(ItemDrop::DropEffect kind) {
    // Here ITEM_TRASH means artifacts, since RollRecipe rules out other junk before this is asked.
    // They need a stored value of 3 or more, other gear 1.
    return kind == ItemDrop::DropEffect::ITEM_TRASH ? PrefStore::GetInt(pref::kBldArts) > 2
                                                    : PrefStore::GetInt(pref::kBldBlacksmith) >= 1;
}

Color OutlineOf(Qualities quality) {
    switch (quality) {
        case Qualities::UNCOMMON2: return {1, 0.5f, 0, 0.55f};
        case Qualities::RARE3: return {0.75f, 0.12f, 0, 0.55f};
        case Qualities::EPIC4: return {0.6f, 0, 0.7f, 0.55f};
        case Qualities::LEGENDARY5: return {0.6f, 0.75f, 0, 0.55f};
        default: return Color::kClear;
    }
}

}  // namespace

Asset<SO_Item> ItemDrop::ItemCopy(Asset<SO_Item> item) {
    return Character::ItemCopy(item);
}

bool ItemDrop::IsItemKind() const {
    return effect == DropEffect::ITEM_EQUIP || effect == DropEffect::ITEM_USABLE ||
           effect == DropEffect::ITEM_TRASH;
}

// Runs on creation, and again from Init if the hub was not there yet; the lookups are skipped once
// it is found.
void ItemDrop::DefInit() {
    if (!GM) {
        rigid = Get<Body>();
        anim = Get<ClipPlayer>();
        GM = GameManager::Instance;
        if (GM) Popup = GM->Get<PopupTextManager>();
    }
    // The quality roll is made on this item, so equipment needs a copy that belongs to this drop
    // alone.
    if (item.As<SO_ItemEquip>()) item = ItemCopy(item);
    ShowItem();
    // Jump sets inited, which keeps a drop placed by hand from throwing itself a second time here.
    if (manualInstance && GM && !inited) Init(0);
}

// The order matters. CanBeRecipe is settled before RollRecipe reads it, and quality is rolled only
// if the drop did not become a recipe. ShowItem comes after that roll because the outline depends
// on it.
void ItemDrop::Init(float str) {
    if (!GM) DefInit();
    // A new throw may pay again, as paid_ blocks any further ThrownRPC and marks the last payment.
    paid_ = false;
    if (item && GM) CanBeRecipe = MayBeRecipeHere();
    if (item && GM && IsItemKind()) {
        if (RollRecipe()) {
            BecomeRecipe();
        } else {
            RollQuality();
            ShowItem();
        }
    }
    // Must come before Throw, which may move the drop. A drop at exactly the local hero's position
    // is taken as thrown by that hero.
    const Ref<Character> hero = GameManager::LocalHero();
    if (isPlayerDrop && hero && hero->Position() == Position())
        discardedUntil_ = Time::Now() + kDiscardedDelay;
    Throw(str);
}

// The early cap is waived in a boss arena, the dungeon caps hold everywhere, and the boss caps are
// added in the arena in 95% of rolls. In the other 5% a dearer item can still pass, provided that
// the dungeon caps and the item's own flag allow it.
bool ItemDrop::MayBeRecipeHere() const {
    const int price = item->PriceNormal;
    if (!GM->BossArena && IsOverCap(price, GM->curDungLvl, kEarlyRecipeCap)) return false;
    if (IsOverCap(price, GM->curDungLvl, kRecipeCaps)) return false;
    const bool capped = Random::Value() < kBossRecipeCapChance && GM->BossArena;
    return !(capped && IsOverCap(price, GM->curBossLvl, kBossRecipeCaps)) && item->CanBeRecipe;
}

bool ItemDrop::RollRecipe() {
    const Asset<SO_ItemTrash> trash = item.As<SO_ItemTrash>();
    if (trash && !trash->Artifact) CanBeRecipe = false;

    const bool usable = effect == DropEffect::ITEM_USABLE;
    const bool lucky = Random::Value() < (usable ? kUsableRecipeChance : GearRecipeChance(item->PriceNormal));
    // A nonzero value saved under the item's name rules it out, as does having been thrown out of
    // the bag.
    if (!lucky || isPlayerDrop || !CanBeRecipe || PrefStore::GetInt(item->Name) != 0) return false;
    const float sinceLast = Time::Now() - PrefStore::GetFloat(pref::kLastRecipeTime);
    // The workshop is asked about for gear only. If 350 has passed since the last recipe, a usable
    // item gets through (330) but gear does not (380).
    return usable ? sinceLast > kUsableRecipePause : sinceLast > kGearRecipePause && HasWorkshopFor(effect);
}

// The background is created before the call goes out, because SetAsRecipe looks for it below the
// drop's first child. Only the owner makes the call, so it is sent once.
void ItemDrop::BecomeRecipe() {
    // The background stays on this peer: no other would attach it, and there it would never go away.
    if (RecipeBackground) Scene::CreateUnder(RecipeBackground, object->GetInChildren<Sprite>()->object);
    if (Network::IsMine(*this)) Network::Call(*this, Peers::all, "SetAsRecipe");
}

void ItemDrop::SetAsRecipe() {
    if (!Network::SenderOwns(*this)) return;
    const Ref<SceneObject> picture = object->Child(0);
    const Ref<SceneObject> background = picture ? picture->Child(0) : nullptr;
    // On a peer without the background the picture stays as it was, and only the flag and the time
    // below are set.
    if (background && item) {
        picture->SetLocalPosition({});
        const Ref<Sprite> sprite = picture->Get<Sprite>();
        sprite->image = nullptr;
        sprite->color.a = 0;
        background->SetLocalPosition({});
        background->Child(0)->Child(0)->Get<Sprite>()->image = item->Icon;
    }
    // From now on ShowItem leaves the picture alone; otherwise it would put the plain icon back.
    recipe = true;
    // Saved by each peer that accepts the call, so the pause before the next recipe counts there
    // too.
    PrefStore::SetFloat(pref::kLastRecipeTime, Time::Now());
}

// A drop from a hero's bag keeps the quality it had, or throwing it out and picking it up would be
// a way to reroll.
void ItemDrop::RollQuality() {
    if (isPlayerDrop || !(item.As<SO_ItemWeapon>() || item.As<SO_ItemArmor>())) return;
    SO_ItemEquip::RandomQuality(item.As<SO_ItemEquip>());
}

void ItemDrop::ShowItem() {
    const Ref<Sprite> picture = object->GetInChildren<Sprite>(Search::All);
    if (!item || !picture || recipe) return;
    picture->image = item->Icon;
    DrawOutline();
}

void ItemDrop::DrawOutline() {
    const Asset<SO_ItemEquip> equipment = item.As<SO_ItemEquip>();
    const Color color = equipment ? OutlineOf(equipment->Quality) : Color::kClear;
    // Set even for items without quality, which clears an outline left from before.
    if (outline) outline->outline = color;
}

// With strength 0 and a free spot the drop is simply set down nearby. If that spot is blocked, the
// push is multiplied by 0 and it stays where it is. Only the owner pushes, and for drops without
// an item that are not placed by hand it then sends the position and velocity to the others.
void ItemDrop::Throw(float str) {
    const Vec2 offset = Scatter(0.5f);
    if (str == 0 && !IsBlocked(offset)) {
        object->SetPosition(Position() + offset);
    } else {
        const Vec2 direction = Scatter(0.8f);
        if (Network::IsMine(*this)) RigidUp(direction, str);
    }
    Jump();
    if (!item && !manualInstance && Network::IsMine(*this)) {
        Network::Call(*this, Peers::others, "ThrownRPC", Position(), rigid ? rigid->velocity : Vec2());
    }
}

void ItemDrop::ThrownRPC(Vec2 position, Vec2 velocity) {
    // A coin pays once: its owner throws it before anyone takes it, and never after.
    if (!Network::SenderOwns(*this) || paid_) return;
    object->SetPosition(position);
    // Undoes the hiding in NotActive. Enabling starts that wait anew, and Jump below sets inited
    // before it ends, so the drop stays visible this time.
    object->SetActive(true);
    // The speed comes from another peer, so it is held to the same limit as a local throw.
    if (rigid) rigid->velocity = ClampLength(velocity, kMaxThrowSpeed);
    Jump();
}

bool ItemDrop::IsBlocked(Vec2 direction) const {
    return Physics::Raycast(Position(), direction, 1, obstacels).has_value();
}

void ItemDrop::RigidUp(Vec2 dir, float str) {
    if (!rigid || IsBlocked(dir)) return;
    rigid->AddImpulse(dir * str);
    // Limits the speed but keeps the direction: (6, 8) has length 10 and becomes (3.6, 4.8).
    rigid->velocity = ClampLength(rigid->velocity, kMaxThrowSpeed);
}

void ItemDrop::Jump() {
    if (anim) anim->Play("drop_jump");
    inited = true;
    SFXController::PlaySFX(SFX_OnDrop, Position(), 0.3f, 0.5f);
}

// A coin that may be sought goes straight to a hero with GetGoldNow and is removed. Any other drop
// comes to rest and can be taken.
void ItemDrop::Stop() {
    if (!GM) return;
    const bool soughtCoin = effect == DropEffect::ADD_GOLD && !CoinsIgnoreDeepStone;
    const Ref<Character> hero = GM->Player_Mine();
    if (soughtCoin && hero && hero->GetGoldNow) {
        CollectCoins();
        Remove();
        return;
    }
    if (rigid) {
        rigid->freezePosition = true;
        canGet = true;
        // Limits how many drops play the idle clip at once. Below the limit, about 30% still lie
        // motionless, and these are not counted in activeLoot.
        if (GM->activeLoot <= kMaxIdlingDrops && Random::Value() >= kLieStillChance) {
            ++GM->activeLoot;
            isActiveLoot = true;
            anim->Play("drop_idle");
        }
        // A drop at rest needs no more physics; RigidUp and ThrownRPC test for a body before they
        // use it.
        rigid->DestroyComponent();
    }
    // Listed only on landing, so coins still in the air are not in dropCoins through this path.
    if (soughtCoin) GM->dropCoins.push_back(object);
}

// The wait gives Init or ThrownRPC time to throw the drop. One that was neither thrown nor loaded
// by then is destroyed by its owner.
Routine ItemDrop::NotActive() {
    canGet = false;
    AWAIT(Seconds(kPickUpDelay));
    canGet = true;
    if (inited || wasLoaded) co_return TouchWhoIsInReach();
    // Another peer's drop waits unseen until its owner throws it.
    Network::IsMine(*this) ? object->Destroy() : object->SetActive(false);
}

// Worn pieces are compared one by one in addition to the bag check. Without a hero or an item
// there is nothing to compare, and the drop stays.
void ItemDrop_IfPlayerHavent::OnEnabled() {
    const Ref<ItemDrop> drop = Get<ItemDrop>();
    const Ref<Character> hero = LootHero();
    if (!drop || !drop->item || !hero) return;
    const Asset<SO_Item>& item = drop->item;
    const bool worn = item == Asset<SO_Item>(hero->Head) || item == Asset<SO_Item>(hero->Body) ||
                      item == Asset<SO_Item>(hero->Weapon) || item == Asset<SO_Item>(hero->Shield);
    if (worn || hero->InventoryContainsItem(item)) object->Destroy();
}

REGISTER_COMPONENT(ItemDrop, Component)
REGISTER_COMPONENT(ItemDrop_Trigger, Component)
REGISTER_COMPONENT(ItemDrop_IfPlayerHavent, Component)

}  // namespace gm
