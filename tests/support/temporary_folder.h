#pragma once

#include <filesystem>
#include <string_view>

namespace gm {

/// An empty folder that is removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Makes the folders on the way.
    void Write(const std::filesystem::path& file, std::string_view text) const;

private:
    std::filesystem::path path_;
};

}  // namespace gm
