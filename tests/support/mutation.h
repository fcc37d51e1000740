#pragma once

#include <random>
#include <string>

namespace gm {

/// Damages a message in one to three places, mostly so little that it still gets past the first checks.
inline std::string Mutated(std::string bytes, std::mt19937& random) {
    constexpr unsigned char kEdgeBytes[] = {0, 1, 0x7f, 0x80, 0xff};
    for (unsigned left = 1 + random() % 3; left > 0 && !bytes.empty(); --left) {
        const size_t at = random() % bytes.size();
        switch (random() % 12) {
            case 0: bytes.resize(at); break;
            case 1: bytes.erase(at, 1); break;
            case 2: bytes.insert(at, 1, static_cast<char>(random())); break;
            case 3:
            case 4:
            case 5: bytes[at] = static_cast<char>(kEdgeBytes[random() % std::size(kEdgeBytes)]); break;
            default: bytes[at] = static_cast<char>(bytes[at] ^ (1 << random() % 8));
        }
    }
    return bytes;
}

}  // namespace gm
