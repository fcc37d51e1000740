#pragma once

#include "game/core/pref_store.h"
#include "game/items/container.h"
#include "game/items/item_drop.h"
#include "support/floor_test.h"

namespace gm {

class LootTest : public FloorTest {
protected:
    static Asset<SO_Item> Named(std::string_view name) { return Catalogue::Load<SO_Item>(name); }

    int Money() const { return hub->curMoney + hub->moneyMod; }

    /// Throws the drop without strength, so far from the hero that it lands untouched.
    Ref<ItemDrop> Lay(Ref<SceneObject> made) {
        made->SetPosition(hero->Position() + Vec2(3, 0));
        const Ref<ItemDrop> drop = made->Get<ItemDrop>();
        drop->Init(0);
        Wait(0.6f);
        return drop;
    }
    Ref<ItemDrop> LayTemplate(std::string_view key) { return Lay(Scene::Create(Scene::Template(key))); }
    Ref<ItemDrop> LayItem(std::string_view name) { return Lay(Named(name)->CreateDrop()); }

    /// Brings the drop to the hero's feet, and returns whether it was taken.
    bool Touch(Ref<ItemDrop> drop) {
        drop->object->SetPosition(hero->Position());
        Wait(0.1f);
        return !drop->object->IsActive();
    }

    /// It has not started yet, so that its fields can be set before the roll.
    Ref<Container> NewContainer(const std::string& name, Vec2 offset = {3, 0}) {
        return Scene::Create(Scene::Template("containers/" + name), hero->Position() + offset)
            ->Get<Container>();
    }
};

}  // namespace gm
