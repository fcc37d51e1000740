/*
 * Holds callbacks in an engine system and runs each through Guarded when a frame begins.
 */
#include "services/replies.h"

#include <utility>
#include <vector>

#include "engine/base/fault.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

class ReplySystem : public System {
public:
    void BeginFrame() override {
        // The list is emptied first, so a reply that queues another does not disturb this loop;
        // the new one waits for the next BeginFrame.
        for (const std::function<void()>& reply : std::exchange(waiting, {})) Guarded("service reply", reply);
    }

    std::vector<std::function<void()>> waiting;
};

REGISTER_SYSTEM(ReplySystem, 20)

}  // namespace

void ReplyLater(std::function<void()> reply) {
    GetSystem<ReplySystem>().waiting.push_back(std::move(reply));
}

}  // namespace gm
