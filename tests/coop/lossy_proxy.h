#pragma once

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <thread>

namespace gm {

/// How bad the line is. Each way, every datagram is late and some are lost; now and then the line stalls
/// and what it holds then arrives in a burst.
struct Line {
    std::chrono::milliseconds delay{100};
    /// One datagram in this many is lost.
    int lossEvery = 20;
    std::chrono::milliseconds stall{0};
    std::chrono::milliseconds stallEvery{0};
};

/// Stands between one game and the server on loopback.
class LossyProxy {
public:
    explicit LossyProxy(int serverPort, Line line = {}) : line_(line), server_(Loopback(serverPort)) {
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

    /// Until when the line stalls, if it stalls now; the stalls start at random.
    Clock::time_point StallEnd(Clock::time_point now) {
        if (line_.stallEvery.count() == 0) return now;
        if (now >= nextStall_) {
            stallEnd_ = now + line_.stall;
            nextStall_ =
                stallEnd_ + std::chrono::milliseconds(random_() % (2 * line_.stallEvery.count() + 1));
        }
        return std::max(now, stallEnd_);
    }

    void Pass() {
        char bytes[4096];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        for (ssize_t count; (count = recvfrom(socket_, bytes, sizeof bytes, 0, Generic(from), &size)) > 0;) {
            const bool fromServer = from.sin_port == server_.sin_port;
            if (!fromServer) game_ = from;
            if (random_() % line_.lossEvery == 0) continue;
            late_.push_back({StallEnd(Clock::now()) + line_.delay, fromServer ? game_ : server_,
                             std::string(bytes, count)});
        }
        for (; !late_.empty() && late_.front().due <= Clock::now(); late_.pop_front()) {
            Datagram& next = late_.front();
            sendto(socket_, next.bytes.data(), next.bytes.size(), 0, Generic(next.to), sizeof next.to);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    const Line line_;
    const int socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in server_;
    sockaddr_in game_{};
    std::string address_;
    std::deque<Datagram> late_;
    std::mt19937 random_{1};
    Clock::time_point nextStall_{};
    Clock::time_point stallEnd_{};
    std::jthread thread_;
};

}  // namespace gm
