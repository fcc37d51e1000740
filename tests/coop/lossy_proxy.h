#pragma once

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <thread>

namespace gm {

/// Stands between one game and the server on loopback: each datagram is late by 100 ms, and one in 20 is
/// lost.
class LossyProxy {
public:
    explicit LossyProxy(int serverPort) : server_(Loopback(serverPort)) {
        sockaddr_in own = Loopback(0);
        socklen_t size = sizeof own;
        if (bind(socket_, Generic(own), size) != 0) throw std::runtime_error("the proxy found no port");
        getsockname(socket_, Generic(own), &size);
        address_ = "127.0.0.1:" + std::to_string(ntohs(own.sin_port));
        thread_ = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) Pass();
            close(socket_);
        });
    }

    const std::string& Address() const { return address_; }

private:
    using Clock = std::chrono::steady_clock;

    struct Datagram {
        Clock::time_point due;
        sockaddr_in to;
        std::string bytes;
    };

    static sockaddr_in Loopback(int port) { return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}}; }
    static sockaddr* Generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

    void Pass() {
        char bytes[4096];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        for (ssize_t count; (count = recvfrom(socket_, bytes, sizeof bytes, 0, Generic(from), &size)) > 0;) {
            const bool fromServer = from.sin_port == server_.sin_port;
            if (!fromServer) game_ = from;
            if (random_() % 20 == 0) continue;
            late_.push_back({Clock::now() + std::chrono::milliseconds(100), fromServer ? game_ : server_,
                             std::string(bytes, count)});
        }
        for (; !late_.empty() && late_.front().due <= Clock::now(); late_.pop_front()) {
            Datagram& next = late_.front();
            sendto(socket_, next.bytes.data(), next.bytes.size(), 0, Generic(next.to), sizeof next.to);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    const int socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in server_;
    sockaddr_in game_{};
    std::string address_;
    std::deque<Datagram> late_;
    std::mt19937 random_{1};
    std::jthread thread_;
};

}  // namespace gm
