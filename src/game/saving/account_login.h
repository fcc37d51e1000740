#pragma once

#include "engine/core.h"

namespace gm {

/// The player's account.
class AccountLogin : public Component {
public:
    static inline Ref<AccountLogin> Instance;

    std::string PlayerName;
    /// The device login has succeeded, has failed, or has led to a named account.
    bool initialized = false, crash = false, login_success = false;

    /// The fetched cloud copy: "null" when the account holds none, empty until a fetch succeeds.
    std::string GameData;
    /// The fetch, and the upload, have been answered, be it with a failure.
    bool complete = false, savingSucces = false;

    void SetSavingData(const std::string& data);
    void SetSavingData_Silent(const std::string& data);
    void GetSavingData();
    void GetDataFromCloud_ToString();

    void ShowSignInScreen();
    void SetNickName(const std::string& newNick);
};

}  // namespace gm
