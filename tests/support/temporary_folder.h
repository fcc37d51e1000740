#pragma once

#include <filesystem>
#include <string_view>

#include "playtest/scratch_folder.h"

namespace gm {

/// A scratch folder that a test fills.
class TemporaryFolder : public ScratchFolder {
public:
    /// Makes the folders on the way.
    void Write(const std::filesystem::path& file, std::string_view text) const;
};

}  // namespace gm
