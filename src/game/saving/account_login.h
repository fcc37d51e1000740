#pragma once

#include "engine/core.h"

namespace gm {

/// The player's account.
class AccountLogin : public Component {
public:
    std::string PlayerName;

    void ShowSignInScreen();
    void SetNickName(const std::string& newNick);
};

}  // namespace gm
