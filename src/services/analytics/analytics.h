#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace gm {

/// Analytics events go to the log and nowhere else.
class Analytics {
public:
    static void Send(std::string_view event, const std::vector<std::pair<std::string, std::string>>& fields) {
        std::string line(event);
        for (const auto& [name, value] : fields) line.append(" ").append(name).append("=").append(value);
        Log::Info("analytics: {}", line);
    }
};

}  // namespace gm
