#pragma once

#include <gtest/gtest.h>

#include "engine/gui/gui.h"
#include "game/base/base_manager.h"
#include "game/core/pref_store.h"
#include "playtest/playtest.h"

namespace gm {

/// The real camp, with a new game's buildings and its news already seen.
class CampTest : public testing::Test {
protected:
    void Open(const std::string& setUp = "") {
        game.Run("pref bld_base 1\npref bld_war 1\npref 1.0 1\n" + setUp + "\nstart base\nwait 1.5");
        Camp().DailyClose();
    }
    void Reopen() {
        Scene::Load("base");
        game.Run("wait 1.5");
        Camp().DailyClose();
    }
    static BaseManager& Camp() { return *BaseManager::Instance; }
    void TearDown() override { EXPECT_EQ(Log::FaultCount(), faultsBefore_); }

    Playtest game;

private:
    int faultsBefore_ = Log::FaultCount();
};

}  // namespace gm
