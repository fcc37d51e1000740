// What is declared but not built yet.

#include "game/saving/account_login.h"
#include "game/saving/saving_data.h"

namespace gm {

// Throws instead of returning, since a plain record cannot say that there is none; a caller that
// has to go on must catch std::runtime_error.
SavingDataClass SavingData::GetDATA() {
    throw std::runtime_error("there is no export file");
}
void SavingData::LoadData() {}
std::string SavingData::ExportPath() {
    return {};
}
std::string SavingData::GameDataToString() {
    return {};
}
void SavingData::CreateSave() {}
// Ignores the text and throws for any input, so a blank record cannot pass for a loaded one.
SavingDataClass SavingDataClass::LoadFromCloud(const std::string&) {
    throw std::runtime_error("not a record");
}
REGISTER_DEFINITION(SavingData, Definition)

REGISTER_COMPONENT(AccountLogin, Component)
void AccountLogin::SetSavingData(const std::string&) {}
void AccountLogin::SetSavingData_Silent(const std::string&) {}
void AccountLogin::GetSavingData() {}
void AccountLogin::GetDataFromCloud_ToString() {}
void AccountLogin::ShowSignInScreen() {}
void AccountLogin::SetNickName(const std::string&) {}

}  // namespace gm
