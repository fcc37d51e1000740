#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace gm {

/// Counts attempts by key, and forgets them all every five minutes. Any thread may call.
class AttemptLimit {
public:
    explicit AttemptLimit(int allowed) : allowed_(allowed) {}

    /// Counts one, unless the key has used its share up. It is counted before the outcome is known, so that
    /// attempts made side by side gain nothing.
    bool Try(const std::string& key, std::int64_t now) {
        const std::lock_guard lock(mutex_);
        if (now >= windowEnd_) {
            counts_.clear();
            windowEnd_ = now + kWindowSeconds;
        }
        if (counts_.size() >= kMaxKeys && !counts_.contains(key)) return false;
        int& count = counts_[key];
        return count < allowed_ && ++count > 0;
    }

    /// Takes an attempt back that turned out well.
    void Forgive(const std::string& key) {
        const std::lock_guard lock(mutex_);
        const auto found = counts_.find(key);
        if (found != counts_.end() && --found->second <= 0) counts_.erase(found);
    }

    static constexpr std::int64_t kWindowSeconds = 300;

private:
    static constexpr std::size_t kMaxKeys = 100000;

    const int allowed_;
    std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::int64_t windowEnd_ = 0;
};

}  // namespace gm
