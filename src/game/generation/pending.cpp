/*
 * Registers the two generation components and publishes them through their static Instance
 * pointers when the manager starts.
 */
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"

namespace gm {

REGISTER_COMPONENT(Generation, Component)
REGISTER_COMPONENT(GenerationManager, Component)

void GenerationManager::OnStart() {
    Instance = this;
    GEN = Get<Generation>();
    Generation::Instance = GEN;
}

}  // namespace gm
