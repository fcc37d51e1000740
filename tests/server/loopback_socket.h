#pragma once

#include <arpa/inet.h>
#include <unistd.h>

#include <cerrno>

#include <string>

namespace gm {

/// A TCP socket on loopback, for playing the other side by hand.
class LoopbackSocket {
public:
    explicit LoopbackSocket(int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
        : descriptor_(descriptor) {
        const timeval patience{.tv_sec = 60};
        setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    }
    ~LoopbackSocket() { close(descriptor_); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    /// Returns the free port that it took.
    int Listen() const {
        sockaddr_in address = At(0);
        socklen_t size = sizeof address;
        auto* plain = reinterpret_cast<sockaddr*>(&address);
        const bool bound = bind(descriptor_, plain, size) == 0 && listen(descriptor_, 4) == 0;
        return bound && getsockname(descriptor_, plain, &size) == 0 ? ntohs(address.sin_port) : 0;
    }
    LoopbackSocket Accept() const { return LoopbackSocket(accept(descriptor_, nullptr, nullptr)); }
    /// Speaks from another loopback address, such as 127.0.0.2, as a second machine would.
    bool From(const char* address) const {
        sockaddr_in own = At(0);
        inet_pton(AF_INET, address, &own.sin_addr);
        return bind(descriptor_, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0;
    }
    bool Connect(int port) const {
        const sockaddr_in address = At(port);
        return connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    void Send(const std::string& bytes) const { send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Whether the other side has closed, without waiting.
    bool Closed() const {
        char byte;
        const ssize_t count = recv(descriptor_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    /// Up to and with `end`, or until the other side closes.
    std::string Receive(const std::string& end = "") const {
        std::string bytes;
        for (char byte; (end.empty() || !bytes.ends_with(end)) && recv(descriptor_, &byte, 1, 0) == 1;)
            bytes += byte;
        return bytes;
    }

private:
    static sockaddr_in At(int port) {
        return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    }

    const int descriptor_;
};

}  // namespace gm
