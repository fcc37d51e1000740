/*
 * One reading thread polls the listening socket, a wake pipe and the connections it holds, and
 * gathers bytes until a request is complete or refused. Complete ones pass through a queue to
 * answering threads, which run the handler, write the answer and close; refused ones the reader
 * answers itself, then drains. With TLS, a connection first travels between the reader and the
 * handshake threads, one step at a time. A connection moves as a unique_ptr and so has one owner
 * at a time, which is why its fields need no lock; the queues, the counts and the stop flag share
 * one mutex.
 */
#include "server/accounts/http_listener.h"

#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace gm {
namespace {

using Clock = std::chrono::steady_clock;

/// The request line and the headers together.
constexpr std::size_t kLargestHead = 16 * 1024;
constexpr std::string_view kHeadEnd = "\r\n\r\n";
// How long one blocked send may last on an answering thread, set as the socket's send timeout in
// HandOver.
constexpr timeval kWritePatience{.tv_sec = 5};
// Read sleeps no longer than this, even when no connection has a deadline sooner.
constexpr int kLongestPollMs = 1000;

// Takes fractions, so that a limit of 0.5 becomes half a second instead of being cut to zero.
Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Undoes form encoding: "a%2Bb+c" becomes "a+b c". A percent sign without two hex digits after it
// stays as it is, so "5%" and "%zz" come out unchanged.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(text[i + 1]) &&
                   std::isxdigit(text[i + 2])) {
            decoded += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The first value of a name wins, as emplace leaves an existing entry alone: "a=1&a=2" gives 1.
// Examine adds the query before the form body, so the query wins over the body too.
void AddParameters(std::map<std::string, std::string>& parameters, std::string_view encoded) {
    for (const std::string& pair : Split(encoded, '&')) {
        if (pair.empty()) continue;
        // The sign is sought before decoding, so an encoded one ("%3D") stays part of the name or
        // value. A pair without any, such as "flag", gets an empty value.
        const std::size_t equals = pair.find('=');
        const std::string name = PercentDecoded(std::string_view(pair).substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : PercentDecoded(pair.substr(equals + 1));
        parameters.emplace(name, value);
    }
}

const char* ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// The length counts the body's bytes. Header names and values go out exactly as given, so they
// must hold no line breaks.
std::string Encode(const HttpResponse& response) {
    std::string bytes = fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\n"
        "Connection: close\r\n",
        response.status, ReasonOf(response.status), response.contentType, response.body.size());
    for (const auto& [name, value] : response.headers) bytes += name + ": " + value + "\r\n";
    return bytes + "\r\n" + response.body;
}

struct Refusal {
    int status;
    std::string message;
};

/// What a connection's bytes make so far.
struct Reading {
    enum class Stage { incomplete, complete, refused } stage = Stage::incomplete;
    HttpRequest request{};
    Refusal refusal{};
};

// The request is left empty; only the status and message go on, to the Refuser.
Reading Refused(int status, std::string message) {
    return {Reading::Stage::refused, {}, {status, std::move(message)}};
}

/// The library before took a request's length only from a plain body that states it; so does this one.
Reading Examine(const std::string& received, std::size_t largestBody) {
    // The whole of what was received is examined anew after every read, so nothing of a
    // half-parsed request has to be kept between calls.
    const std::size_t headEnd = received.find(kHeadEnd);
    if (headEnd == std::string::npos || headEnd > kLargestHead) {
        // An end of the head that lies beyond the limit means that more than the limit was
        // received, so that case is refused as well. Without an end, up to 16384 bytes may still
        // grow into a request.
        return received.size() > kLargestHead ? Refused(431, "the request's head is too large") : Reading{};
    }
    const std::vector<std::string> lines = Split(std::string_view(received).substr(0, headEnd), '\n');
    const std::vector<std::string> start = Split(Trim(lines.front()), ' ');
    if (start.size() != 3 || !start[2].starts_with("HTTP/1.")) return Refused(400, "unknown request");

    Reading reading;
    HttpRequest& request = reading.request;
    request.method = start[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        if (colon == std::string::npos) return Refused(400, "unknown request");
        // Names are stored in lower case, which Header relies on. Of a header that is sent twice
        // the last value stays, unlike with parameters.
        request.headers[ToLower(Trim(std::string_view(lines[i]).substr(0, colon)))] =
            std::string(Trim(std::string_view(lines[i]).substr(colon + 1)));
    }
    const bool packed =
        request.headers.contains("transfer-encoding") || request.headers.contains("content-encoding");
    // A missing length counts as 0, while one that is no number gives an empty optional, which is
    // refused below.
    const std::optional<int> length =
        request.headers.contains("content-length") ? ParseInt(request.Header("content-length")) : 0;
    // A GET may leave its length out and then has no body; another method must state one, even if
    // it is 0.
    const bool stated = request.method == "GET" || request.headers.contains("content-length");
    if (packed || !stated || !length || *length < 0)
        return Refused(400, "the body must be plain and state its length");
    // Judged from the head alone, so an oversized body is refused without waiting for it. The
    // check for negative lengths has to come first, since the cast would turn -1 into a huge size.
    if (std::size_t(*length) > largestBody) return Refused(413, "the request is too large");

    const std::size_t bodyStart = headEnd + kHeadEnd.size();
    // With the head's end found at 100 and a length of 20, the body starts at 104 and 124 bytes
    // are needed. Until then the request parsed so far is dropped. Bytes after the body are
    // ignored.
    if (received.size() < bodyStart + std::size_t(*length)) return Reading{};
    request.body = received.substr(bodyStart, std::size_t(*length));
    const std::string& target = start[1];
    const std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) AddParameters(request.parameters, target.substr(question + 1));
    if (request.Header("content-type").starts_with("application/x-www-form-urlencoded"))
        AddParameters(request.parameters, request.body);
    reading.stage = Reading::Stage::complete;
    return reading;
}

// Asks for the numeric form, so no name lookup can hold up the reader. The text is also the key
// under which the address's connections are counted.
std::string NumericAddress(const sockaddr_storage& from, socklen_t size) {
    char host[NI_MAXHOST] = {};
    getnameinfo(reinterpret_cast<const sockaddr*>(&from), size, host, sizeof host, nullptr, 0,
                NI_NUMERICHOST);
    return host;
}

// Takes a numeric address, not a host name, and uses the first result for it. The socket does not
// block, which Accept needs: it takes connections until there are none left. The caller owns the
// descriptor.
int ListenOn(const std::string& address, int port) {
    addrinfo hints{
        .ai_flags = AI_PASSIVE | AI_NUMERICHOST, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), ToText(port).c_str(), &hints, &found) != 0 || found == nullptr)
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", address, port));
    const int listener = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Reusing the address lets a restarted server have its port back, but not share it with a running one.
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = listener >= 0 && bind(listener, found->ai_addr, found->ai_addrlen) == 0 &&
                       listen(listener, SOMAXCONN) == 0;
    // Freed only after bind, which still reads the address from it.
    freeaddrinfo(found);
    if (!bound) {
        if (listener >= 0) close(listener);
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", address, port));
    }
    return listener;
}

// Null without a certificate, which makes the listener speak plain HTTP. Otherwise the caller owns
// the context.
SSL_CTX* TlsContext(const std::string& certificate, const std::string& key) {
    if (certificate.empty()) return nullptr;
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    const bool usable = context != nullptr &&
                        SSL_CTX_use_certificate_chain_file(context, certificate.c_str()) == 1 &&
                        SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) == 1 &&
                        SSL_CTX_check_private_key(context) == 1;
    if (!usable) {
        SSL_CTX_free(context);
        // The failed calls leave entries in this thread's OpenSSL error queue, where they could be
        // mistaken for those of a later call.
        ERR_clear_error();
        throw std::runtime_error("the certificate or its key cannot be used");
    }
    return context;
}

// Owns its socket and its TLS state, and closes both when destroyed; copying is barred so that a
// descriptor is not closed twice.
struct Connection {
    int socket = -1;
    // Null on a plain connection; the reading and writing below choose their calls by it.
    SSL* tls = nullptr;
    std::string address;
    Clock::time_point openedAt;
    Clock::time_point heardAt;
    /// Until when a refused one's rest is read.
    Clock::time_point drainUntil;
    // Whether bytes can be read as a request: true from the start without TLS, otherwise once the
    // handshake is done.
    bool shaken = false;
    /// Came back from its handshake with what it sent already read.
    bool fresh = false;
    /// Has had a step of its handshake.
    bool greeted = false;
    // Set when TLS must send before it can go on, so the reader polls for room to write instead of
    // for input.
    bool wantsWrite = false;
    // The other side is done or the connection failed. What was received before that is still
    // examined, so a complete request gets its answer.
    bool ended = false;
    std::string received;
    Reading reading;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (tls != nullptr) SSL_free(tls);
        if (socket >= 0) close(socket);
    }

    // With limits of 10 and 3 seconds, a connection opened at 0 and last heard at 2 is overdue at
    // 5; one last heard at 9 is overdue at 10, not 12. Sending a byte now and then cannot stretch
    // the total.
    Clock::time_point Deadline(const HttpLimits& limits) const {
        return std::min(openedAt + Seconds(limits.secondsToArrive), heardAt + Seconds(limits.secondsQuiet));
    }

    /// Reads what has come, until the socket has no more for now.
    void Advance(std::size_t mostBytes) {
        char chunk[4096];
        // Reading on until the call would wait matters with TLS: the library may hold decrypted
        // bytes that poll does not report. The bound is tested before a read, so the buffer may
        // pass it by up to one chunk.
        while (!ended && received.size() <= mostBytes) {
            const int count =
                tls ? SSL_read(tls, chunk, sizeof chunk) : int(recv(socket, chunk, sizeof chunk, 0));
            if (count > 0) {
                received.append(chunk, std::size_t(count));
                continue;
            }
            // A plain recv returning 0 means that the other side has finished sending; a negative
            // count is an end unless the socket merely has nothing for now.
            ended = tls ? !Waits(count) : count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            return;
        }
    }

    /// Sends all of it or gives up; the socket has turned blocking by now.
    void Write(const std::string& bytes) const {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const char* from = bytes.data() + sent;
            // SSL_write takes an int, so a long answer goes out in pieces of at most 1 MiB.
            const int left = int(std::min<std::size_t>(bytes.size() - sent, 1 << 20));
            const long count =
                tls ? SSL_write(tls, from, left) : send(socket, from, std::size_t(left), MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += std::size_t(count);
        }
        // Tells the other side that the answer ended here on purpose. An answer that was given up
        // returns earlier, without this.
        if (tls != nullptr) SSL_shutdown(tls);
    }

    /// Throws away what has come; false once the other side is done.
    bool Drain() const {
        char chunk[4096];
        for (;;) {
            // Reads the raw socket even under TLS, since the bytes are thrown away and need no
            // decrypting.
            const long count = recv(socket, chunk, sizeof chunk, 0);
            if (count <= 0) return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    /// One step of the handshake, as far as the socket allows.
    void Handshake() {
        // A result of 1 is a finished handshake. Otherwise the connection either waits for its
        // socket and comes back for another step, or has ended.
        const int result = SSL_accept(tls);
        shaken = result == 1;
        ended = !shaken && !Waits(result);
    }

private:
    /// Whether a TLS call that did not finish only waits for the socket.
    bool Waits(int result) {
        // SSL_get_error looks at the thread's error queue, so it must run before the queue is
        // cleared. Clearing it keeps one connection's failure from being read as that of the next
        // one served by this thread.
        const int error = SSL_get_error(tls, result);
        ERR_clear_error();
        wantsWrite = error == SSL_ERROR_WANT_WRITE;
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
    }
};

}  // namespace

// A missing header and an empty one both give "". Examine asks headers.contains where the
// difference matters.
std::string HttpRequest::Header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? "" : found->second;
}

std::string HttpRequest::Parameter(const std::string& name) const {
    const auto found = parameters.find(name);
    return found == parameters.end() ? "" : found->second;
}

// The reader alone touches reading_ and draining_ while the threads run. What other threads share
// with it, from the queues to the counts, is reached under mutex_.
class HttpListener::State {
public:
    State(const std::string& address, int port, const std::string& certificate, const std::string& key,
          HttpLimits limits)
        : limits_(limits), tls_(TlsContext(certificate, key)) {
        // SSL_write has no flag like MSG_NOSIGNAL, so without this a client that hangs up could
        // end the process by a signal.
        std::signal(SIGPIPE, SIG_IGN);
        try {
            listener_ = ListenOn(address, port);
        } catch (...) {
            // The destructor does not run when the constructor throws, so the context is freed by
            // hand.
            SSL_CTX_free(tls_);
            throw;
        }
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe");
    }

    void Start(Handler handler, Refuser refuse) {
        // Both functions are stored before the first thread starts, so the threads can read them
        // without a lock.
        handler_ = std::move(handler);
        refuse_ = std::move(refuse);
        reader_ = std::thread([this] { Read(); });
        // At least one thread of each kind runs, even when a limit is 0, because otherwise its
        // queue would never empty.
        for (int i = 0; i < std::max(1, limits_.threads); ++i) answerers_.emplace_back([this] { Answer(); });
        for (int i = 0; i < std::max(1, limits_.handshakeThreads); ++i)
            answerers_.emplace_back([this] { Shake(); });
    }

    ~State() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex, so that a thread in Next cannot miss it between testing its
            // condition and falling asleep.
            stopping_ = true;
        }
        ready_.notify_all();
        toShake_.notify_all();
        // Ends the reader's poll at once instead of after up to a second.
        Wake();
        if (reader_.joinable()) reader_.join();
        // An answer under way is finished first, so destruction can take as long as the handler
        // does. Requests still queued are dropped.
        for (std::thread& answerer : answerers_) answerer.join();
        reading_.clear();
        draining_.clear();
        complete_.clear();
        shaking_.clear();
        shaken_.clear();
        for (const int descriptor : {listener_, wake_[0], wake_[1]}) close(descriptor);
        SSL_CTX_free(tls_);
    }

    // Asks the socket itself, since a listener made with port 0 learns its port from the system.
    int Port() const {
        sockaddr_storage own{};
        socklen_t size = sizeof own;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&own), &size);
        char port[NI_MAXSERV] = {};
        getnameinfo(reinterpret_cast<sockaddr*>(&own), size, nullptr, 0, port, sizeof port, NI_NUMERICSERV);
        return ParseInt(port).value_or(0);
    }

private:
    using Owned = std::unique_ptr<Connection>;

    void Read() {
        while (!Stopping()) {
            TakeShaken();
            // The order counts: listener, pipe, draining, reading. The loops below walk the
            // results in the same order, so neither list may gain or lose an entry between here
            // and its loop.
            std::vector<pollfd> waits{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            auto soonest = Clock::now() + std::chrono::milliseconds(kLongestPollMs);
            for (const Owned& connection : draining_) {
                waits.push_back({connection->socket, POLLIN, 0});
                soonest = std::min(soonest, connection->drainUntil);
            }
            for (const Owned& connection : reading_) {
                waits.push_back({connection->socket, short(connection->wantsWrite ? POLLOUT : POLLIN), 0});
                // A fresh connection makes the poll return at once, because its request may
                // already lie in the TLS library.
                soonest = std::min(soonest, connection->fresh ? Clock::now() : connection->Deadline(limits_));
            }
            // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline. A
            // deadline already past is raised to 0, as poll takes a negative wait for an endless
            // one.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now());
            poll(waits.data(), waits.size(), int(std::max<std::int64_t>(0, wait.count())));

            const Clock::time_point now = Clock::now();
            const pollfd* events = waits.data() + 2;
            for (Owned& connection : draining_) {
                const bool done =
                    (events++->revents != 0 && !connection->Drain()) || now >= connection->drainUntil;
                // Moving a connection out leaves a null entry, so the list keeps its length during
                // the loop; the nulls are erased afterwards.
                if (done) Forget(std::move(connection));
            }
            std::erase(draining_, nullptr);
            // Step may add to draining_, which is harmless here because that list's loop is over.
            for (Owned& connection : reading_) Step(connection, events++->revents != 0, now);
            std::erase(reading_, nullptr);
            // Emptied before the next turn calls TakeShaken. A handshake thread queues its
            // connection before it writes the byte, so a byte swallowed here belongs to one that
            // will be found.
            if (waits[1].revents != 0) EmptyWakePipe();
            // Comes last, as it adds to reading_ and may remove from both lists; MakeRoom also
            // needs them free of nulls.
            if (waits[0].revents != 0) Accept();
        }
    }

    /// Reads what came on a connection, and passes it on once its request is whole, refused or overdue.
    void Step(Owned& connection, bool heard, Clock::time_point now) {
        if (heard) connection->heardAt = now;
        // An unfinished handshake goes to its own threads. While it is there the connection is in
        // neither of the reader's lists, so no deadline or MakeRoom can close it.
        if (heard && !connection->shaken && !connection->ended) return Handshake(std::move(connection));
        if (heard || std::exchange(connection->fresh, false)) {
            connection->Advance(kLargestHead + limits_.largestBody);
            connection->reading = Examine(connection->received, limits_.largestBody);
        }
        if (connection->reading.stage == Reading::Stage::complete) {
            HandOver(std::move(connection));
        } else if (connection->reading.stage == Reading::Stage::refused) {
            Refuse(std::move(connection), now);
        } else if (connection->ended || now >= connection->Deadline(limits_)) {
            // Closed without an answer, as there is no whole request to answer.
            Forget(std::move(connection));
        }
    }

    void Accept() {
        for (;;) {
            sockaddr_storage from{};
            socklen_t size = sizeof from;
            const int socket =
                accept4(listener_, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) return;
            auto connection = std::make_unique<Connection>();
            connection->socket = socket;
            connection->address = NumericAddress(from, size);
            // The connection is destroyed here, which closes its socket. It was not counted, so it
            // must not go through Forget. Asking before SSL_new spares the TLS state for those
            // turned away.
            if (!Admit(connection->address)) continue;
            connection->openedAt = connection->heardAt = Clock::now();
            connection->shaken = tls_ == nullptr;
            if (tls_ != nullptr) {
                connection->tls = SSL_new(tls_);
                SSL_set_fd(connection->tls, socket);
            }
            reading_.push_back(std::move(connection));
        }
    }

    /// Counts the connection in, unless its address has its share already. When the listener is full, the
    /// request that has been arriving longest gives way, so that strangers cannot hold every place.
    bool Admit(const std::string& address) {
        bool full = false;
        {
            const std::lock_guard lock(mutex_);
            const auto found = perAddress_.find(address);
            // Covers connections in every stage, including those being answered or drained. With a
            // share of 8, the ninth at once is turned away even if the listener has room.
            if (found != perAddress_.end() && found->second >= limits_.connectionsPerAddress) return false;
            // The lock is let go before MakeRoom, whose Forget takes the same mutex. The count
            // cannot grow meanwhile, since only the reader admits.
            full = open_ >= limits_.connections;
        }
        // A refusal that has been answered goes first: what it still reads is thrown away.
        if (full && !MakeRoom(draining_) && !MakeRoom(reading_)) return false;
        const std::lock_guard lock(mutex_);
        ++perAddress_[address];
        ++open_;
        return true;
    }

    /// Closes the connection of the list that came first.
    bool MakeRoom(std::vector<Owned>& connections) {
        const auto oldest = std::ranges::min_element(connections, {}, &Connection::openedAt);
        if (oldest == connections.end()) return false;
        Forget(std::move(*oldest));
        connections.erase(oldest);
        return true;
    }

    // Undoes Admit and closes the connection on return. An address whose count falls to 0 is
    // erased, so the map holds no more addresses than there are open connections.
    void Forget(Owned connection) {
        const std::lock_guard lock(mutex_);
        --open_;
        if (--perAddress_[connection->address] <= 0) perAddress_.erase(connection->address);
    }

    /// Answers at once, from this thread: a refusal needs nothing of the answering ones. The rest of the
    /// request is read away for a moment, so that closing does not reset the answer away.
    void Refuse(Owned connection, Clock::time_point now) {
        const Refusal& refusal = connection->reading.refusal;
        // Runs the Refuser on the reading thread, so a slow one holds up the reading of the other
        // connections.
        connection->Write(Encode(refuse_(refusal.status, refusal.message)));
        // Ends the sending side only: the client sees the end of the answer while its remaining
        // bytes can still be read.
        shutdown(connection->socket, SHUT_WR);
        connection->drainUntil = now + Seconds(limits_.secondsDraining);
        draining_.push_back(std::move(connection));
    }

    void HandOver(Owned connection) {
        // An answering thread may wait for a slow client, so the socket turns blocking, with the
        // send timeout as its bound. This is done before queueing, after which the connection
        // belongs to another thread.
        const int blocking = fcntl(connection->socket, F_GETFL) & ~O_NONBLOCK;
        fcntl(connection->socket, F_SETFL, blocking);
        setsockopt(connection->socket, SOL_SOCKET, SO_SNDTIMEO, &kWritePatience, sizeof kWritePatience);
        {
            const std::lock_guard lock(mutex_);
            complete_.push_back(std::move(connection));
        }
        ready_.notify_one();
    }

    /// The first connection of a queue, once there is one; none once the listener stops.
    Owned Next(std::deque<Owned>& queue, std::condition_variable& arrived) {
        std::unique_lock lock(mutex_);
        arrived.wait(lock, [&] { return stopping_ || !queue.empty(); });
        // Stopping wins over waiting work, so what is left in the queue is for the destructor to
        // clear.
        if (stopping_) return nullptr;
        Owned connection = std::move(queue.front());
        queue.pop_front();
        return connection;
    }

    void Answer() {
        while (Owned connection = Next(complete_, ready_)) {
            // Examine sees only bytes, so the client's address is added here for the handler.
            connection->reading.request.address = connection->address;
            connection->Write(Encode(Respond(connection->reading.request)));
            Forget(std::move(connection));
        }
    }

    // Handshakes cost far more than reading, so they are done apart, and come back to the reader after each
    // step.

    void Handshake(Owned connection) {
        {
            const std::lock_guard lock(mutex_);
            // A handshake under way goes first: its player waits already, and a newcomer's first step is the
            // costly one.
            connection->greeted ? shaking_.push_front(std::move(connection))
                                : shaking_.push_back(std::move(connection));
        }
        toShake_.notify_one();
    }

    void Shake() {
        while (Owned connection = Next(shaking_, toShake_)) {
            // Done without the lock, so that the costly step holds up neither the reader nor the
            // other threads.
            connection->Handshake();
            connection->greeted = true;
            // What came with the handshake's end may sit in the library already, where no poll sees it.
            connection->fresh = connection->shaken;
            {
                const std::lock_guard lock(mutex_);
                shaken_.push_back(std::move(connection));
            }
            Wake();
        }
    }

    void TakeShaken() {
        const std::lock_guard lock(mutex_);
        for (Owned& connection : shaken_) reading_.push_back(std::move(connection));
        shaken_.clear();
    }

    // The pipe does not block. If it is full the write fails, which does no harm: the bytes in it
    // already wake the reader.
    void Wake() { [[maybe_unused]] const auto written = write(wake_[1], "x", 1); }

    void EmptyWakePipe() const {
        char bytes[64];
        // Reads until the pipe is empty, which ends the loop only because the pipe does not block.
        while (read(wake_[0], bytes, sizeof bytes) > 0) {
        }
    }

    // An exception from the handler becomes a 503 and the thread lives on. Its text goes to the
    // log, not to the client.
    HttpResponse Respond(const HttpRequest& request) const {
        try {
            return handler_(request);
        } catch (const std::exception& error) {
            Log::Error("accounts: a request failed: {}", error.what());
            return {.status = 503, .body = "service unavailable"};
        }
    }

    bool Stopping() {
        const std::lock_guard lock(mutex_);
        return stopping_;
    }

    const HttpLimits limits_;
    Handler handler_;
    Refuser refuse_;
    SSL_CTX* const tls_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};

    std::vector<Owned> reading_;
    std::vector<Owned> draining_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable toShake_;
    std::deque<Owned> complete_;
    std::deque<Owned> shaking_;
    std::vector<Owned> shaken_;
    // Open connections by address; the counts add up to open_.
    std::map<std::string, int> perAddress_;
    int open_ = 0;
    bool stopping_ = false;

    std::thread reader_;
    std::vector<std::thread> answerers_;
};

HttpListener::HttpListener(const std::string& address, int port, const std::string& certificate,
                           const std::string& key, HttpLimits limits)
    : state_(std::make_unique<State>(address, port, certificate, key, limits)) {}

void HttpListener::Start(Handler handler, Refuser refuse) {
    state_->Start(std::move(handler), std::move(refuse));
}

// Defined here, where State is complete, as the unique_ptr needs that to delete it.
HttpListener::~HttpListener() = default;

int HttpListener::Port() const {
    return state_->Port();
}

}  // namespace gm
