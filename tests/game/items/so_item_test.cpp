/*
 * Checks how a copy of an item differs from its definition, and how an effect is put into words
 * for the player. The definitions are a small YAML sample written for these tests, so the expected
 * numbers can be worked out from the fixture and do not depend on the game's own items.
 */
#include "game/items/so_item.h"

#include "engine/gui/text.h"
#include "engine/gui/texts.h"
#include "game/core/pref_store.h"
#include "game/items/item_effect_container.h"
#include "support/engine_test.h"

namespace gm {
namespace {

class ItemDefinitions : public EngineTest {
public:
    ItemDefinitions() {
        // greedy_too says the same as greedy under another name, while keen differs from it by its
        // buff, so together they show that effects are compared by content.
        AddContent("definitions/sample.yaml", R"(
hot: {type: ItemEffectWeapon, effect: damageFire}
greedy: {type: ItemEffectWeapon, effect: _addEffect, effectBuff: buffs/greed}
greedy_too: {extends: greedy}
keen: {extends: greedy, effectBuff: buffs/keen_edge, UseEffectDescription: true, Title_EN: Keen}
relic: {type: ItemEffectArtifact, value: 7, Descr_EN: "+{0} HP", Descr_RU: "+{0} ОЗ"}
blade:
  type: SO_ItemWeapon
  PriceNormal: 100
  _damageMin: 4
  _damageMax: 6
  effects: [sample/hot, sample/greedy, sample/hot, sample/keen, sample/greedy_too]
  allPossibleEffects: [sample/hot, sample/keen]
mail: {type: SO_ItemBody, PriceNormal: 200, Armor: 10}
)");
    }

    template <class T>
    static Asset<T> Sample(const std::string& name) {
        return Catalogue::Load<T>("sample/" + name);
    }
};

TEST_F(ItemDefinitions, ACopyKeepsItsClassAndTheFirstOfEqualEffects) {
    const Asset<SO_ItemWeapon> copy = SO_Item::Copy(Sample<SO_Item>("blade")).As<SO_ItemWeapon>();
    const auto effect = Sample<ItemEffectWeapon>;
    EXPECT_EQ(copy->effects, (WeaponEffectList{effect("hot"), effect("greedy"), effect("keen")}));
    EXPECT_EQ(Count(Sample<SO_ItemWeapon>("blade")->effects), 5) << "a copy's lists are its own";
}

TEST_F(ItemDefinitions, QualityScalesACopyAndMakesUpForEffectsItCannotDraw) {
    const Asset<SO_ItemWeapon> blade = SO_Item::Copy(Sample<SO_ItemWeapon>("blade"));
    blade->ChangeQuality(Qualities::RARE3, true);
    // Rare multiplies the damage by 1.4: 4 gives 5.6, and 6 gives 8.4.
    EXPECT_FLOAT_EQ(blade->_damageMin, 5.6f);
    EXPECT_FLOAT_EQ(blade->_damageMax, 8.4f);
    // allPossibleEffects offers no more than hot and keen.
    EXPECT_EQ(Count(blade->effects), 2);
    EXPECT_EQ(blade->PriceNormal, 240);
    EXPECT_EQ(Sample<SO_ItemWeapon>("blade")->_damageMin, 4);

    const Asset<SO_ItemBody> mail = SO_Item::Copy(Sample<SO_ItemBody>("mail"));
    mail->ChangeQuality(Qualities::LEGENDARY5, true);
    EXPECT_EQ(mail->Armor, 39);

    PrefStore::SetInt("bld_shop", 3);
    // The shop level raises what Price returns, here from 100 to 115.
    EXPECT_EQ(Sample<SO_Item>("blade")->Price(), 115);
}

TEST_F(ItemDefinitions, ARowExplainsAnEffectInThePlayersLanguage) {
    const auto row = Scene::CreateUnder(Scene::Template("widgets/effect_row"), Spawn("Canvas: {}"))
                         ->Get<ItemEffectContainer>();
    row->Initialize(*Sample<ItemEffect>("keen"), true);
    // keen has no description of its own, so with UseEffectDescription this text comes from its
    // buff.
    EXPECT_EQ(row->Description->text, "+2 damage.");
    row->Initialize(*Sample<ItemEffect>("keen"), false);
    EXPECT_THAT(row->Description->text, testing::StartsWith("+2 damage.\n<color=GREY>"));

    Texts::SetLanguage(Language::russian);
    // The explicit std::string is needed, since a bare literal would convert to bool and pick the
    // other overload.
    row->Initialize(*Sample<ItemEffect>("relic"), std::string(" (Рог)"));
    EXPECT_EQ(row->Title->text, "Артефакт (Рог)");
    EXPECT_EQ(row->Description->text, "+7 ОЗ");
}

}  // namespace
}  // namespace gm
