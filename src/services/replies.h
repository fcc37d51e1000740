#pragma once

#include <functional>

namespace gm {

/// Runs `reply` once, at the start of the next frame. No service answers from inside the request,
/// so callers behave the same whether the answer is local or comes over the network.
void ReplyLater(std::function<void()> reply);

}  // namespace gm
