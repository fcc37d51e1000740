#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace gm {

/// Counts attempts by key, and forgets them all every five minutes. Any thread may call.
class AttemptLimit {
public:
    explicit AttemptLimit(int allowed, std::size_t mostKeys = kMostKeys)
        : allowed_(allowed), mostKeys_(mostKeys) {}

    /// Counts one, unless the key has used its share up. It is counted before the outcome is known, so that
    /// attempts made side by side gain nothing.
    bool Try(const std::string& key, std::int64_t now) {
        const std::lock_guard lock(mutex_);
        if (now >= windowEnd_) {
            counts_.clear();
            keysByAge_.clear();
            windowEnd_ = now + kWindowSeconds;
        }
        auto found = counts_.find(key);
        if (found == counts_.end()) {
            // A full table forgets its oldest key: refusing every new one would lock everybody out.
            if (counts_.size() >= mostKeys_) Erase(counts_.find(keysByAge_.begin()->second));
            found = counts_.emplace(key, Count{.age = nextAge_}).first;
            keysByAge_.emplace(nextAge_++, key);
        }
        int& count = found->second.attempts;
        return count < allowed_ && ++count > 0;
    }

    /// Takes an attempt back that turned out well.
    void Forgive(const std::string& key) {
        const std::lock_guard lock(mutex_);
        const auto found = counts_.find(key);
        if (found != counts_.end() && --found->second.attempts <= 0) Erase(found);
    }

    static constexpr std::int64_t kWindowSeconds = 300;
    static constexpr std::size_t kMostKeys = 100000;

private:
    struct Count {
        int attempts = 0;
        std::uint64_t age = 0;
    };
    using Counts = std::map<std::string, Count>;

    void Erase(Counts::iterator entry) {
        keysByAge_.erase(entry->second.age);
        counts_.erase(entry);
    }

    const int allowed_;
    const std::size_t mostKeys_;
    std::mutex mutex_;
    Counts counts_;
    /// The keys in the order they came, to forget the oldest first.
    std::map<std::uint64_t, std::string> keysByAge_;
    std::uint64_t nextAge_ = 0;
    std::int64_t windowEnd_ = 0;
};

}  // namespace gm
