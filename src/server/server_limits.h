#pragma once

#include <string_view>

#include "server/accounts/http_listener.h"
#include "server/rooms/room_service.h"

namespace gm {

struct ServerLimits {
    RoomLimits rooms{};
    HttpLimits accounts{};
};

/// Takes "name=value,name=value" over the defaults; throws `UsageError` for an unknown name or a bad value.
ServerLimits ParseLimits(std::string_view text);

}  // namespace gm
