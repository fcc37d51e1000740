#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/wire/account_wire.h"

namespace gm {

/// What strangers may hold of the account listener.
struct HttpLimits {
    int connections = 512;
    /// Loopback counts like any other address.
    int connectionsPerAddress = 8;
    /// From the connection to the last byte of its request.
    double secondsToArrive = 10;
    /// A request that is still arriving and sends nothing for this long is given up.
    double secondsQuiet = 3;
    /// How long a refused request's rest is read, so that closing does not reset the answer away.
    double secondsDraining = 0.5;
    /// That answer requests. Requests that are still arriving hold none.
    int threads = 8;
    /// That do the TLS handshakes, so that these never stop the reading of the others.
    int handshakeThreads = 2;
    std::size_t largestBody = kMaxAccountBody;
};

struct HttpRequest {
    std::string method;
    /// Without its query.
    std::string path;
    std::string address;
    std::string body;
    /// By lower-case name.
    std::map<std::string, std::string> headers;
    /// Of the query and of a form body.
    std::map<std::string, std::string> parameters;

    std::string Header(const std::string& lowerCaseName) const;
    std::string Parameter(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::map<std::string, std::string> headers{};
};

/// Serves one request per connection, over TLS when given a certificate. One thread reads every connection,
/// so that a slow sender holds no more than its socket, a few threads do the handshakes and a few answer the
/// requests that are complete. When every connection is taken, the one that has been arriving longest gives
/// way to the newcomer.
class HttpListener {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// Answers a request that is malformed or too large, with its status and the reason.
    using Refuser = std::function<HttpResponse(int status, const std::string& message)>;

    /// Port 0 takes a free one. Throws when the port, the certificate or its key cannot be had.
    HttpListener(const std::string& address, int port, const std::string& certificate, const std::string& key,
                 HttpLimits limits);
    /// Takes connections from now on, until it is destroyed.
    void Start(Handler handler, Refuser refuse);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    int Port() const;

private:
    class State;
    std::unique_ptr<State> state_;
};

}  // namespace gm
