#pragma once

#include <string>
#include <vector>

#include "engine/gui/image.h"
#include "engine/gui/text.h"

namespace gm {

/// The loading scene: shows a bar and a tip, then loads the scene that `Fading` stored.
class LoadingManager : public Component {
public:
    Ref<Image> ProgressBar;
    Ref<Text> loadingText;
    Ref<Text> loadingTextProgress;
    std::vector<TextKey> TipsArrayString;
    Ref<Text> TipsArrayText;
    /// Keeps the loaded scene from being activated.
    bool pause = false;
    FIELDS(ProgressBar, loadingText, loadingTextProgress, TipsArrayString, TipsArrayText, pause)
    METHODS(NextTip)
    REQUIRED(ProgressBar, loadingText, loadingTextProgress, TipsArrayText)

    void LoadLevel(const std::string& scene);
    /// Shows a random tip that was not shown yet.
    void NextTip();

    void OnStart() override;
    void FrameStep() override;
    void OnQuit() override;

private:
    Routine Load(std::string scene);
    bool BeginLoad(const std::string& scene) const;
    void ShowProgress(float progress);

    std::vector<int> oldIndexArray_;
};

}  // namespace gm
