#pragma once

#include <optional>

#include "game/items/so_item.h"

namespace gm {

class Body;
class Character;
class ClipPlayer;
class GameManager;
class PopupTextManager;
class Sprite;

/// An item, coin, gem or sphere that lies on the floor.
class ItemDrop : public Component {
public:
    using DropEffect = gm::DropEffect;

    DropEffect effect = DropEffect::NONE;
    /// Loot rolls count a drop as `PricePerUnit` x `Value`.
    int PricePerUnit = 1;
    /// The number of coins, or a sphere's strength.
    int Value = 0;
    Asset<SO_Item> item;
    /// Placed by hand: it throws itself when created.
    bool manualInstance = false;
    /// It may lie there without having been thrown.
    bool wasLoaded = false;
    /// A hero threw it out of the bag.
    bool isPlayerDrop = false;
    bool CanBeRecipe = true;
    /// A coin that no gold-collecting effect or creature seeks out.
    bool CoinsIgnoreDeepStone = false;
    /// The layers that block a throw.
    LayerMask obstacels;
    Ref<SceneObject> RecipeBackground;
    /// The sprite whose outline shows the quality.
    Ref<Sprite> outline;
    std::vector<Asset<Sound>> SFX_OnDrop, SFX_OnGet;
    FIELDS(effect, PricePerUnit, Value, item, manualInstance, wasLoaded, isPlayerDrop, CanBeRecipe,
           CoinsIgnoreDeepStone, obstacels, RecipeBackground, outline, SFX_OnDrop, SFX_OnGet)
    METHODS(Stop)
    REMOTE_METHODS(ThrownRPC, SetAsRecipe, GetGoldEvent, GetGemEvenet, GetRecipe, GetRecipeUsable, DisableMe)

    /// Touching it unlocks the item in the shop instead of giving it.
    bool recipe = false;
    bool canGet = true;
    /// It counts in the hub's `activeLoot`.
    bool isActiveLoot = false;
    bool inited = false;

    // Set-up, throw and landing (item_drop.cpp)

    /// A ring or an amulet is handed on uncopied, and none gives none.
    static Asset<SO_Item> ItemCopy(Asset<SO_Item> item);
    int Worth() const { return PricePerUnit * Value; }

    /// Finds the hub, and takes a copy of its own of a piece of equipment.
    void DefInit();
    /// Rolls recipe and quality, and throws the drop with that strength. A drop that is left on show
    /// without this destroys itself.
    void Init(float str);
    /// Shows another peer's coin or sphere where its owner threw it.
    void ThrownRPC(Vec2 position, Vec2 velocity);
    /// The landing, at the end of the jump clip.
    void Stop();
    void SetAsRecipe();
    /// Puts the item's icon and quality on the drop's picture.
    void ShowItem();
    /// Keeps the drop untouchable for a moment.
    Routine NotActive();
    /// A hero who came into reach while the drop could not be taken yet gets no second entry.
    void TouchWhoIsInReach();

    void OnCreated() override { DefInit(); }
    void OnEnabled() override { Run(NotActive()); }

    // Pick-up (item_drop_pickup.cpp)

    void ContactEnter(Collider& other);
    void ContactExit(Collider& other);
    /// Junk sold on pick-up fetches this share of its price.
    static constexpr float kJunkMinShare = 0.05f;
    static constexpr float kJunkMaxShare = 0.3f;

    /// Pays once for each throw, however many peers report it.
    void GetGoldEvent(int value);
    void GetGemEvenet();
    /// The last three are given for equipment only.
    void GetRecipe(const std::string& name, const std::string& titleEn, const std::string& titleRu,
                   std::optional<int> heroClass, std::optional<EquipmentSlots> slot, std::optional<bool> she);
    void GetRecipeUsable(const std::string& name, const std::string& titleEn, const std::string& titleRu);
    void DisableMe();
    /// Whether its coins or gem went to a purse.
    bool Paid() const { return paid_; }

private:
    bool IsItemKind() const;
    bool MayBeRecipeHere() const;
    bool RollRecipe();
    void BecomeRecipe();
    void RollQuality();
    void DrawOutline();
    void Throw(float str);
    bool IsBlocked(Vec2 direction) const;
    void RigidUp(Vec2 dir, float str);
    void Jump();

    // Each of these returns whether the drop was taken.
    bool GiveTo(Character& hero);
    bool GiveItemTo(Character& hero);
    bool InventoryAddUsable(Character& hero);
    bool SellIfJunk();

    void CollectCoins();
    void PutInBag(Character& hero);
    void SendRecipe();
    void ReportFound() const;
    void PlayGetSound() const;
    void ShowPopup(const std::string& text, Color color, float size = 1) const;
    void Remove();

    Ref<GameManager> GM;
    Ref<PopupTextManager> Popup;
    Ref<Body> rigid;
    Ref<ClipPlayer> anim;
    bool paid_ = false;
    /// Until this game time it does not go back into the bag that it was thrown from.
    float discardedUntil_ = 0;
};

/// Passes the contacts of a child's trigger on to the drop.
class ItemDrop_Trigger : public Component {
public:
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
};

/// Removes the drop beside it when the hero has its item already.
class ItemDrop_IfPlayerHavent : public Component {
public:
    void OnEnabled() override;
};

}  // namespace gm
