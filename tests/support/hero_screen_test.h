#pragma once

#include <map>

#include "engine/gui/gui.h"
#include "game/core/pref_store.h"
#include "support/floor_test.h"

namespace gm {

/// The real hero screen, used as a player does.
class HeroScreenTest : public FloorTest {
protected:
    /// The warrior's building stands at level 1 unless `profile` says otherwise.
    void Open(const std::map<std::string, int>& profile) {
        PrefStore::SetInt("bld_war", 1);
        for (const auto& [key, value] : profile) PrefStore::SetInt(key, value);
        game.Run("start characters\nwait ready ButtonNext");
    }
    /// Clicks one control after another, and lets each one's panel open.
    void Click(const std::vector<std::string>& controls) {
        for (const std::string& control : controls) game.Run("click " + control + "\nwait 0.2");
    }

    static int Pref(std::string_view key) { return PrefStore::GetInt(key); }
    static bool CanPress(const std::string& control) { return FindObject(control).Get<Button>()->IsUsable(); }
    static std::string TextOf(const std::string& label) { return FindObject(label).Get<Text>()->text; }
};

}  // namespace gm
