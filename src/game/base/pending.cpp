/*
 * Gives the pet store and companion panel members that do nothing; LoadPet returns an empty
 * reference.
 */
#include "game/base/pet_ui_container.h"
#include "game/base/pets_db.h"

namespace gm {

REGISTER_COMPONENT(PetsDB, Component)
Ref<SceneObject> PetsDB::LoadPet(Pets) {
    return {};
}

REGISTER_COMPONENT(PetUI_container, Component)
void PetUI_container::AddCompanion(Ref<Creature>, Asset<Picture>) {}
void PetUI_container::OnDie(Ref<Creature>) {}
void PetUI_container::CheckComp() {}

}  // namespace gm
