#pragma once

#include "engine/core.h"
#include "game/saving/saving_data.h"

namespace gm {

class Animator;
class Text;

/// The title scene: it leads on to an interrupted floor, to the camp, or into a new game.
class MainMenuManager : public Component {
public:
    /// The template of the camera and the sound players.
    Ref<SceneObject> CAMERA;
    /// The choices of language and input type; both open on the bool "Show".
    Ref<Animator> LangChange, CheckInput;
    /// The offers to load the export file and to resume a floor.
    Ref<SceneObject> LoadWarning, LoadDungWarn;
    Ref<Text> loadWarningText;
    /// Says that the stored progress could not be read whole.
    Ref<SceneObject> ProfileNotice;
    Ref<Text> profileNoticeText;
    int startingGems = 30;
    FIELDS(CAMERA, LangChange, CheckInput, LoadWarning, LoadDungWarn, loadWarningText, ProfileNotice,
           profileNoticeText, startingGems)
    REQUIRED(CAMERA, LangChange, CheckInput, LoadWarning, LoadDungWarn, loadWarningText, ProfileNotice,
             profileNoticeText)
    METHODS(LoadDungConfirm, LoadDungCancel, LangButton, ShowLoadWarning, LoadComplete, NewGameButton,
            ChoseInputButton, ButtonStartTutorial, ButtonSkipTutorial, CloseProfileNotice, QuitGame)

    /// The export file's record, once one was found.
    SavingDataClass data;

    void OnStart() override;
    void FrameStep() override;

    /// Forgets the last run, and goes to the camp or, without a profile, to the language choice.
    void LoadNormal();
    void LoadDungConfirm();
    void LoadDungCancel();

    void LangButton(int index);
    bool HasLocalSave();
    void ShowLoadWarning(bool show);
    void LoadComplete();
    void NewGameButton();
    /// 1 is the gamepad; anything else, keyboard and mouse.
    void ChoseInputButton(int i);
    void NewGameStart(bool resetSettings);
    void ButtonStartTutorial();
    void ButtonSkipTutorial();
    /// Goes on to the resume offer, the camp or a new profile.
    void CloseProfileNotice();
    void QuitGame();

private:
    void StartApplication();
    /// Whether the notice is on screen. It is shown once an application start.
    bool ShowProfileNotice();
    void Proceed();

    bool runNoticeShown_ = false;
    void CloseInputChoice();
};

}  // namespace gm
