/*
 * Follows pets from their stored keys through purchase and levelling on the hero screen to their
 * work on a floor. Open and Click run the pets tab, Start begins a run with the chosen pet, and
 * the hub's PetUI lists the companions that the player sees. A pet's level is 1 plus its bought
 * stat levels, and the nth level of a stat costs n points, so refunds can be worked out from the
 * stored levels alone.
 */
#include "game/base/pet_ui_container.h"
#include "game/base/pets_db.h"
#include "game/saving/profile_keys.h"
#include "game/saving/saving_object.h"
#include "support/hero_screen_test.h"

namespace gm {
namespace {

using Pets = HeroScreenTest;

class EveryPet : public HeroScreenTest, public testing::WithParamInterface<std::string> {};

TEST_P(EveryPet, OnceBoughtFollowsAndFights) {
    Open({{"gems", 300}, {"bld_animals", 1}, {"curPoints0", 1}});
    // The single point pays for the first damage level, which makes the pet level 2 and raises its
    // damage by 12 percent over its template.
    Click({"PetsTab", "ChoosePet", "pet_" + GetParam(), "PetCard/ForGems", "PetDamage/Buy"});

    Start();
    ASSERT_EQ(Count(player->Pets), 1);
    const Ref<Mob> pet = player->Pets[0]->Get<Mob>();
    EXPECT_EQ(pet->lvl, 2);
    EXPECT_FLOAT_EQ(pet->attackDamage,
                    1.12f * Scene::Template("pets/" + GetParam())->Get<Mob>()->attackDamage);
    EXPECT_EQ(Count(hub->PetUI->pets), 1);

    const Vec2 start = hero->Position();
    game.Run("stick left 1 0 1.5");
    ASSERT_GT(Distance(start, hero->Position()), 3);
    game.WaitUntil([&] { return Distance(pet->Position(), hero->Position()) < 2; }, "the pet to catch up", 5);

    // The zombie must lose more than 2 health within 15 seconds.
    const Ref<Mob> foe = Place("monsters/zombie", {0, 2})->Get<Mob>();
    game.WaitUntil([&] { return foe->HP < foe->HP_max() - 2; }, "the pet to strike", 15);

    Scene::Load("floor_catacombs");
    Wait(1);
    // The pet has to come along to the new floor as the same object, since the reference taken on
    // the first one is used again below.
    ASSERT_EQ(Count(player->Pets), 1);
    EXPECT_LT(Distance(pet->Position(), hero->Position()), 4);
    EXPECT_EQ(Count(GameManager::Instance->PetUI->pets), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryPet, testing::Values("dog", "lynx", "golem"));

// Two places build these keys, and both must agree on the pet's name followed by the class index,
// such as lynx3 for the hunter, with a suffix for a single stat. A mismatch would make stored pets
// unreadable to one of them.
TEST(PetKeys, AreTheStoredOnesOfEveryClass) {
    using enum PetsDB::Pets;
    const struct {
        PetsDB::Pets kind;
        CharacterClasses heroClass;
        const char *own, *defence;
    } cases[] = {{dog, CharacterClasses::WARRIOR, "dog0", "dog0_def"},
                 {lynx, CharacterClasses::HUNTER, "lynx3", "lynx3_def"},
                 {golem, CharacterClasses::NECROM, "golem5", "golem5_def"}};
    for (const auto& pet : cases) {
        EXPECT_EQ(PetsDB::PetKey(pet.kind, pet.heroClass), pet.own);
        const auto kind = ToInt(pet.kind), heroClass = ToInt(pet.heroClass);
        EXPECT_EQ(ProfileKeys::PetKey(kind, heroClass, ProfileKeys::kPetValues[0]), pet.own);
        EXPECT_EQ(ProfileKeys::PetKey(kind, heroClass, ProfileKeys::kPetValues[3]), pet.defence);
    }
}

TEST_F(Pets, OneIsTakenAlongAndItsLevelsStopAtTheBuildings) {
    PrefStore::SetString("pet0", "lynx0");
    Open({{"gems", 75}, {"bld_animals", 1}, {"lynx0", 1}, {"dog0_hp", 8}, {"curPoints0", 20}});
    Click({"PetsTab", "ChoosePet", "pet_dog", "PetCard/ForGems", "PetHealth/Buy"});
    EXPECT_EQ(TextOf("PetPage/Pet/Level/Value"), "10");
    EXPECT_THAT(TextOf("PetDefence/Name"), testing::MatchesRegex("Defence: [0-9]+\n-[0-9]+\\.[0-9]%"));
    EXPECT_EQ(Pref("lynx0"), -1);
    // The ninth health level costs 9 of the 20 points and makes the pet level 10. Eleven points
    // are left, so it is the building's limit that refuses the damage level.
    EXPECT_EQ(Pref("curPoints0"), 11);
    EXPECT_FALSE(CanPress("PetDamage/Buy"));

    Click({"UsablesTab", "Kit/Slot0", "draught_parting", "BuyWarning/Yes"});
    // The draught returns the nine health levels, 1 + 2 + ... + 9 = 45 points, on top of the 11.
    EXPECT_EQ(Pref("curPoints0"), 56);
    Click({"PetsTab", "ChoosePet", "pet_dog"});
    // Choosing the pet that is taken along leaves it behind: it stays owned as -1 and the stored
    // choice is emptied.
    EXPECT_EQ(Pref("dog0"), -1);
    EXPECT_EQ(PrefStore::GetString("pet0"), "");
}

TEST_F(Pets, LevelsAboveFiftyAreGivenBack) {
    struct Case {
        std::array<int, 3> stored, kept;
        int refund;
    };
    Open({});
    // Level 50 leaves room for 49 stat levels, which are cut from health first, then damage, then
    // defence. In the first case health drops from 30 to 24 and returns 25 + 26 + ... + 30 = 165
    // points. In the last, all of health gives 465 and damage levels 20 to 30 give 275.
    for (const Case& cut : {Case{{30, 25, 0}, {24, 25, 0}, 165}, Case{{17, 17, 17}, {15, 17, 17}, 33},
                            Case{{30, 30, 30}, {0, 19, 30}, 740}}) {
        PrefStore::SetInt("curPoints0", 0);
        for (const PetsDB::Stat stat : PetsDB::kStats)
            PrefStore::SetInt(PetsDB::StatKey(PetsDB::Pets::dog, stat), cut.stored[ToInt(stat)]);
        EXPECT_EQ(PetsDB::Load()->LoadPet(PetsDB::Pets::dog)->Get<Mob>()->lvl, 50);
        EXPECT_THAT(cut.kept, testing::ElementsAre(Pref("dog0_hp"), Pref("dog0_dmg"), Pref("dog0_def")));
        EXPECT_EQ(Pref("curPoints0"), cut.refund);
    }
}

TEST_F(Pets, TheCardOnAFloorHiresForWhatThePlayerHas) {
    PrefStore::SetInt("gems", 34);
    PrefStore::SetInt("money", 70);
    Start();
    const Ref<Mob> fighter = Place("pets/dog", {2, 0})->Get<Mob>();
    fighter->object->Add<SavingObject>();
    fighter->lvl = 12;
    fighter->hpMax = 123;
    fighter->HP = 47;
    fighter->Get<Controller>()->animSpeed = 1.0375f;
    hub->SelectHiringPet(fighter);
    Wait(0.3f);
    // The card rounds health to tens, so 47 of 123 reads 50/120.
    EXPECT_EQ(TextOf("HiringCard/Health/Value"), "Health: 50/120");
    EXPECT_EQ(TextOf("HiringCard/Fight/Value"), "Attack speed: 103.75%");
    EXPECT_EQ(TextOf("HiringCard/ForGems/Label"), "35");

    // The price is one gem more than the player has, so y must leave the card open. Then x pays 60
    // of the 70 gold and closes it.
    game.Run("expect texts fit\npad y\nexpect shown HiringCard\npad x\nexpect hidden HiringCard");
    EXPECT_EQ(Pref("gems"), 34);
    // The payment is counted down over time, so only the sum of both fields gives the final
    // balance at any moment.
    EXPECT_EQ(hub->curMoney + hub->moneyMod, 10);
    hub->SelectHiringPet(fighter);
    EXPECT_FALSE(CanPress("HiringCard/ForGold")) << "the first payment is still being counted";
    ASSERT_EQ(Count(hub->PetUI->pets), 1);

    // Adding a companion that is already listed must not give it a second entry.
    hub->PetUI->AddCompanion(fighter, fighter->icon);
    EXPECT_EQ(Count(hub->PetUI->pets), 1);
    hub->PetUI->OnDie(fighter);
    EXPECT_TRUE(hub->PetUI->pets.empty());
}

}  // namespace
}  // namespace gm
