#pragma once

#include "game/base/quest.h"

namespace gm {

class BaseCoinsUpper;
class Image;

/// An entry of the camp's quest board.
class QuestBaseMenuButton : public Component {
public:
    /// Both are shown once the quest is finished.
    Ref<SceneObject> checkmark, getRewardButton;
    Ref<Text> questDescription, rewardValue;
    /// The description's left and right margins, for a finished quest and for an unfinished one.
    Vec2 minDescrPosition, maxDescrPosition;
    Ref<BaseCoinsUpper> FloatGemTEMPLATE;
    FIELDS(checkmark, getRewardButton, questDescription, rewardValue, minDescrPosition, maxDescrPosition,
           FloatGemTEMPLATE)
    METHODS(GetReward, ReloadDailyQuests)
    REQUIRED(checkmark, getRewardButton, questDescription, rewardValue, FloatGemTEMPLATE)

    Asset<Quest> q;

    void Initialize(Asset<Quest> quest);
    /// Claims its quest, and with `reload` redraws the board.
    void GetReward(bool reload);
    /// Hides the board for a moment and shows it anew.
    void ReloadDailyQuests();
};

}  // namespace gm
