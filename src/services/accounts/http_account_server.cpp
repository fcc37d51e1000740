// The account client: requests go out over libcurl and are polled once a frame.

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <list>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/engine.h"
#include "services/accounts/accounts.h"
#include "services/server_settings.h"

namespace gm {
namespace {

// Bounds the whole transfer, connecting included. When it runs out, libcurl ends the transfer with
// an error, and the caller gets "service unavailable".
constexpr long kTimeoutMs = 10000;

// Declares a member with the exact type of the libcurl function and looks it up by name at run
// time. decltype needs only the header, so the program does not have to be linked with libcurl.
// The pointer is null when the library did not open.
#define CURL_FUNCTION(field, name) \
    decltype(&name) field = library ? reinterpret_cast<decltype(&name)>(dlsym(library, #name)) : nullptr

/// Opened only when a server is named: with the libraries behind it, it costs every start 5 MiB and 15 ms.
struct CurlLibrary {
    // Must stay the first member: the initializers below run in declaration order and read it.
    void* library = dlopen("libcurl.so.4", RTLD_LAZY);
    CURL_FUNCTION(easyCleanup, curl_easy_cleanup);
    CURL_FUNCTION(easyInit, curl_easy_init);
    CURL_FUNCTION(easySetopt, curl_easy_setopt);
    CURL_FUNCTION(easyStrerror, curl_easy_strerror);
    CURL_FUNCTION(multiAddHandle, curl_multi_add_handle);
    CURL_FUNCTION(multiCleanup, curl_multi_cleanup);
    CURL_FUNCTION(multiInfoRead, curl_multi_info_read);
    CURL_FUNCTION(multiInit, curl_multi_init);
    CURL_FUNCTION(multiPerform, curl_multi_perform);
    CURL_FUNCTION(multiRemoveHandle, curl_multi_remove_handle);
    CURL_FUNCTION(slistAppend, curl_slist_append);
    CURL_FUNCTION(slistFreeAll, curl_slist_free_all);
};

const CurlLibrary& Curl() {
    // The first call opens the library, so nothing may call Curl() before it is known that a
    // server is wanted.
    static const CurlLibrary curl;
    return curl;
}

/// One request on its way.
class Transfer {
public:
    // Needs settings.server to be set. libcurl keeps the addresses of headers_ and received_ until
    // the handle is cleaned up, so a Transfer must stay where it was built; that is why it cannot
    // be copied.
    Transfer(const ServerSettings& settings, const std::string& operation, const std::string& token,
             const AccountFields& request, AccountCallback callback)
        : answer(std::move(callback)) {
        // Passwords and tokens never leave this machine in the clear.
        const bool local = settings.server->IsLoopback();
        // Plain http needs both a loopback server and tls switched off; any other combination
        // gives https.
        const std::string url = fmt::format("{}://{}{}{}", local && !settings.tls ? "http" : "https",
                                            settings.server->Text(), kAccountPath, operation);
        // The empty "Expect:" stops libcurl from adding its own Expect header, which can make a
        // larger post wait for an interim answer. Before a login the token is empty, and the
        // Authorization line is sent with nothing after "Bearer".
        for (const std::string& line : {std::string("Content-Type: application/json"), std::string("Expect:"),
                                        "Authorization: Bearer " + token}) {
            headers_ = Curl().slistAppend(headers_, line.c_str());
        }
        Curl().easySetopt(handle, CURLOPT_URL, url.c_str());
        Curl().easySetopt(handle, CURLOPT_HTTPHEADER, headers_);
        // The encoded body is a temporary that dies with this statement, so libcurl has to copy
        // it; CURLOPT_POSTFIELDS would keep only the pointer.
        Curl().easySetopt(handle, CURLOPT_COPYPOSTFIELDS, EncodeAccountFields(request).c_str());
        Curl().easySetopt(handle, CURLOPT_TIMEOUT_MS, kTimeoutMs);
        // Keeps libcurl from using signals for its timeouts, as they would reach the whole
        // process.
        Curl().easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
        Curl().easySetopt(handle, CURLOPT_WRITEFUNCTION, Receive);
        Curl().easySetopt(handle, CURLOPT_WRITEDATA, &received_);
        // A proxy named in the environment is bypassed for a loopback server.
        if (local) Curl().easySetopt(handle, CURLOPT_NOPROXY, "*");
        if (!settings.certificate.empty())
            Curl().easySetopt(handle, CURLOPT_CAINFO, settings.certificate.c_str());
    }
    // The handle must have left the multi handle by now, which Finish and the destructor of
    // HttpAccountServer see to. The header list goes last because the handle refers to it.
    ~Transfer() {
        Curl().easyCleanup(handle);
        Curl().slistFreeAll(headers_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    AccountReply Reply(CURLcode result) const {
        // An HTTP error status also arrives as CURLE_OK, since CURLOPT_FAILONERROR is not set, so
        // the server's own error body is decoded here too.
        if (result == CURLE_OK) return DecodeAccountReply(received_);
        return {AccountError{.message = "service unavailable", .details = Curl().easyStrerror(result)}};
    }

    CURL* const handle = Curl().easyInit();
    AccountCallback answer;

private:
    static std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* target) {
        std::string& received = *static_cast<std::string*>(target);
        // Taking fewer bytes than were offered makes libcurl abort the transfer with a write
        // error, so an oversized reply ends as "service unavailable".
        if (received.size() + count > kMaxAccountBody) return 0;
        received.append(bytes, count);
        return count;
    }

    curl_slist* headers_ = nullptr;
    std::string received_;
};

class HttpAccountServer : public AccountServer {
public:
    explicit HttpAccountServer(ServerSettings settings) : settings_(std::move(settings)) {}
    ~HttpAccountServer() override {
        // libcurl wants easy handles removed before they are cleaned up, and the multi handle
        // cleaned up last.
        for (const Transfer& transfer : transfers_) Curl().multiRemoveHandle(multi_, transfer.handle);
        transfers_.clear();
        Curl().multiCleanup(multi_);
    }

    void Send(const std::string& operation, AccountFields request, AccountCallback answer) override {
        // This only queues the request; the transfer moves when Poll runs.
        Curl().multiAddHandle(
            multi_, transfers_.emplace_back(settings_, operation, token_, request, std::move(answer)).handle);
    }

    bool IsLoggedIn() const override { return !token_.empty(); }

    void Poll() {
        if (transfers_.empty()) return;
        int count = 0;
        Curl().multiPerform(multi_, &count);
        while (const CURLMsg* done = Curl().multiInfoRead(multi_, &count))
            Finish(done->easy_handle, done->data.result);
    }

private:
    // Takes the transfer out of the list before answering, so the callback finds it gone and may
    // send again. The new token is stored first, so IsLoggedIn is already up to date when the
    // callback runs.
    void Finish(CURL* handle, CURLcode result) {
        const auto transfer = std::ranges::find(transfers_, handle, &Transfer::handle);
        AccountReply reply = transfer->Reply(result);
        const AccountCallback answer = std::move(transfer->answer);
        Curl().multiRemoveHandle(multi_, handle);
        transfers_.erase(transfer);

        // The token stays here, and it goes into a header: nothing else may ride along with it.
        const auto token = reply.fields.extract("token");
        // extract removes the token from the reply that callers see. A reply without one leaves
        // token_ alone, as does one with other characters than letters and digits; an empty token
        // passes the test and clears the login.
        if (token && std::ranges::all_of(token.mapped(), [](unsigned char c) { return std::isalnum(c); }))
            token_ = token.mapped();
        answer(reply);
    }

    ServerSettings settings_;
    CURLM* const multi_ = Curl().multiInit();
    // A list, because its elements keep their addresses while others are added and erased.
    std::list<Transfer> transfers_;
    std::string token_;
};

/// Connects `Accounts` to the server of the settings, if they name one.
class AccountConnection : public System {
public:
    void BeginFrame() override {
        if (polled_) polled_->Poll();
    }
    AccountConnection();
    ~AccountConnection() override {
        if (polled_) Accounts::SetServer(nullptr);
    }

private:
    // Not owned: Accounts holds the server, so this is valid only as long as Accounts keeps it.
    HttpAccountServer* polled_ = nullptr;
};

AccountConnection::AccountConnection() {
    ServerSettings settings = ServerSettings::Load();
    // Returns before the first use of Curl(), so without a named server the library is not opened.
    if (!settings.server) return;
    if (!Curl().library) {
        Log::Error("Accounts need libcurl, which could not be opened");
        return;
    }
    auto server = std::make_unique<HttpAccountServer>(std::move(settings));
    polled_ = server.get();
    Accounts::SetServer(std::move(server));
}

}  // namespace

REGISTER_SYSTEM(AccountConnection, 0)

}  // namespace gm
