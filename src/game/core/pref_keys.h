#pragma once

/// Preference keys that several files use. They are stored in players' profiles: never respell one.
namespace gm::pref {

// Volumes, from 0 to 1
inline constexpr char kMusic[] = "music";
inline constexpr char kSound[] = "sound";

// Levels of the camp's buildings
inline constexpr char kBldAnimals[] = "bld_animals";
inline constexpr char kBldArts[] = "bld_arts";
inline constexpr char kBldBlacksmith[] = "bld_blacksmith";
inline constexpr char kBldBoat[] = "bld_boat";
inline constexpr char kBldCrit[] = "bld_crit";
inline constexpr char kBldCritChance[] = "bld_critChance";
inline constexpr char kBldCritDmg[] = "bld_critDmg";
inline constexpr char kBldDefence[] = "bld_defence";
inline constexpr char kBldFght[] = "bld_fght";
inline constexpr char kBldHsptl[] = "bld_hsptl";
inline constexpr char kBldMap[] = "bld_map";
inline constexpr char kBldPockets[] = "bld_pockets";
inline constexpr char kBldShop[] = "bld_shop";
inline constexpr char kBldStacks[] = "bld_stacks";

// The shop's news badges; a class number follows the first two
inline constexpr char kNewWeapon[] = "NewWeapon";
inline constexpr char kNewShield[] = "NewShield";
inline constexpr char kNewBody[] = "NewBody";
inline constexpr char kNewHead[] = "NewHead";
inline constexpr char kNewUsable[] = "NewUsable";

inline constexpr char kCrystallsCounter[] = "crystallsCounter";  ///< Gems ever picked up.

// Game times of the last legendary and epic item
inline constexpr char kLegTime[] = "leg_time";
inline constexpr char kEpTime[] = "ep_time";

inline constexpr char kLvlUp[] = "LvlUp";  ///< Level-ups ever made.

// The run
inline constexpr char kLoc[] = "loc";  ///< The target scene of the last scene switch.
inline constexpr char kPrevLocation[] =
    "prevLocation";  ///< The scene that was left for a detour; absent otherwise.
inline constexpr char kSceneName[] = "sceneName";  ///< The scene that the loading screen loads.
inline constexpr char kLocationStringBckp[] =
    "locationStringBckp";                ///< The loading screen's fall-back scene.
inline constexpr char kLang[] = "lang";  ///< 0 English, 1 Russian.
inline constexpr char kMoney[] = "money";
inline constexpr char kGems[] = "gems";
inline constexpr char kCurGems[] = "curGems";  ///< The floor hub's gem counter, carried from floor to floor.
inline constexpr char kCurDeep[] = "curDeep";  ///< The floor's number within its location, from 1.
inline constexpr char kRealDeep[] = "realDeep";  ///< Floors descended during the whole run.
inline constexpr char kMaxDeep[] = "maxDeep";
inline constexpr char kMaxRaids[] = "maxRaids";            ///< Runs that have ended.
inline constexpr char kNewDungeon[] = "newDungeon";        ///< 1 once the run's starting values are stored.
inline constexpr char kSkillsDefault[] = "skillsDefault";  ///< The hero's level at the start of the run.
inline constexpr char kMoneyDefault[] = "moneyDefault";    ///< Coins at the start of the run.
inline constexpr char kLastRecipeTime[] = "lastRecipeTime";
inline constexpr char kReloadDung[] = "reloadDung";  ///< 1 when the run was restarted from the death screen.
inline constexpr char kNewItem[] = "NewItem";        ///< 1 while the bag holds an item not yet looked at.
inline constexpr char kCurLocation[] = "CurLocation";  ///< The location's index on the world map.
inline constexpr char kFirstAwake[] =
    "FirstAwake";  ///< 1 after the run's first floor was left by the stairs.
inline constexpr char kFirstAwakeTime[] = "FirstAwakeTime";
inline constexpr char kBldVeterans[] = "bld_veterans";
inline constexpr char kBldTrader[] = "bld_trader";
inline constexpr char kBldBase[] = "bld_base";         ///< Its existence means that a profile exists.
inline constexpr char kHelloWorld[] = "helloWorld";    ///< 1 after the first floor's welcome panel was shown.
inline constexpr char kThisIsClear[] = "thisIsClear";  ///< 1 when the current floor has been cleared.
inline constexpr char kClearsList[] = "clearsList";    ///< Floors in a row left after clearing them.
inline constexpr char kNeedLoading[] = "NeedLoading";  ///< 1 while a floor snapshot waits to be resumed.
inline constexpr char kHelloFromGates[] =
    "helloFromGates";  ///< 1 when the floor is entered again from a side place.
inline constexpr char kKilledMonsters[] = "KilledMonsters";
inline constexpr char kNormalAttack[] = "normalAttack";  ///< 1 once the speed attack was used on this floor.
inline constexpr char kCurUsableIndex[] = "curUsableIndex";  ///< The gamepad's quick slot.
inline constexpr char kEndless[] = "Endless";
inline constexpr char kTutorialCheck[] = "tutorialCheck";
inline constexpr char kCurChar[] = "curChar";  ///< The chosen hero class.

}  // namespace gm::pref
