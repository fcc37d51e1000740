#include "game/base/pet_ui_container.h"
#include "game/base/pets_db.h"
#include "game/base/quest_manager.h"

namespace gm {

void QuestManager::SendCondition(QuestTypes, const std::string&, int) {}
REGISTER_COMPONENT(QuestManager, Component)

REGISTER_COMPONENT(PetsDB, Component)
Ref<SceneObject> PetsDB::LoadPet(Pets) {
    return {};
}

REGISTER_COMPONENT(PetUI_container, Component)
void PetUI_container::AddCompanion(Ref<Creature>, Asset<Picture>) {}
void PetUI_container::OnDie(Ref<Creature>) {}
void PetUI_container::CheckComp() {}

}  // namespace gm
