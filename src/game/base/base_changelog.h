#pragma once

#include <array>

#include "engine/core.h"

namespace gm {

class Text;
class TextField;

/// The what's-new panel, shown once for each version, and the invitation to a desktop store.
class BaseChangelog : public Component {
public:
    /// Also the preference key that marks this version's news as seen.
    std::string version = "1.0";
    /// Items are separated by "*" and carry their own line breaks.
    std::string Changelog_RU, Changelog_EN;
    Ref<SceneObject> ChangelogOBJ, DesktopInvite;
    Ref<Text> title, versionText, contentText1, contentText2, contentText3;
    std::string desktopStorePage;
    FIELDS(version, Changelog_RU, Changelog_EN, ChangelogOBJ, DesktopInvite, title, versionText, contentText1,
           contentText2, contentText3, desktopStorePage)
    METHODS(ShowChangelog, DesktopInvite_Next, DesktopInvite_Confirm, DesktopInvite_Cancel)
    REQUIRED(ChangelogOBJ, title, versionText, contentText1, contentText2, contentText3)

    /// Deals a text's items into three columns.
    static std::array<std::string, 3> Columns(const std::string& text);

    /// Whole pieces of that many characters; a shorter rest is dropped.
    static std::vector<std::string> Split(std::string_view str, int chunkSize);

    bool IsUnseen() const;
    /// Shown, and not closing.
    bool IsOpen() const;
    void ShowChangelog();
    void DisplayText();
    /// Closes the panel and marks the news as seen.
    void Okay();

    void DesktopInvite_Next();
    void DesktopInvite_Confirm();
    void DesktopInvite_Cancel();

    void OnCreated() override;
};

/// The panel for promotion codes. No promotion exists, so it grants nothing.
class BasePromotions : public Component {
public:
    Ref<SceneObject> promoPanel, SuccessGO;
    Ref<TextField> IF;
    Ref<Text> description;
    FIELDS(promoPanel, SuccessGO, IF, description)
    METHODS(ShowPromoPanel, CloseWarnings)
    REQUIRED(promoPanel, SuccessGO, IF, description)

    void ShowPromoPanel(bool show);
    void CloseWarnings();

    void OnCreated() override { ShowPromoPanel(false); }
};

}  // namespace gm
