// What is declared but not built yet.

#include "game/saving/account_login.h"
#include "game/saving/saving_data.h"

namespace gm {

SavingDataClass SavingData::GetDATA() {
    throw std::runtime_error("there is no export file");
}
void SavingData::LoadData() {}

REGISTER_COMPONENT(AccountLogin, Component)
void AccountLogin::ShowSignInScreen() {}
void AccountLogin::SetNickName(const std::string&) {}

}  // namespace gm
