/*
 * Serves the account operations as JSON and the password recovery page as HTML, both over one
 * listener. Route picks the kind of request, RequestOf packs it for service_, and the reply's
 * error code decides the HTTP status in either format. Requests can arrive as soon as Start is
 * called, so everything they use must be ready before it and must outlive the listener.
 */
#include "server/accounts/account_host.h"

#include <curl/curl.h>

#include <regex>

#include "engine/base/strings.h"

namespace gm {
namespace {

constexpr char kRecoveryPath[] = "/recover";

// The form posts to the page's own address, token included, so the page repeats nothing of the request.
constexpr char kRecoveryForm[] =
    "<form method=post><label>New password / Новый пароль "
    "<input type=password name=password minlength=6 maxlength=25 required></label> "
    "<button>OK</button></form>";

// Ends in "?token=", ready for a token to be appended. Without a publicUrl the link is built from
// the listener's own address, with https only if a certificate is set.
std::string RecoveryUrl(const AccountHostSettings& settings, int port) {
    const std::string own =
        fmt::format("http{}://{}:{}", settings.certificate.empty() ? "" : "s", settings.address, port);
    return fmt::format("{}{}?token=", settings.publicUrl.empty() ? own : settings.publicUrl, kRecoveryPath);
}

int StatusOf(const AccountReply& reply) {
    if (reply) return 200;
    switch (reply.error->code) {
        case AccountErrorCode::NotAuthenticated: return 401;
        case AccountErrorCode::NotAllowed: return 403;
        case AccountErrorCode::TooManyAttempts: return 429;
        case AccountErrorCode::ServiceUnavailable:
        case AccountErrorCode::MailNotSent: return 503;
        // Any code not listed counts as the caller's mistake, so a new server-side error needs its
        // own case.
        default: return 400;
    }
}

HttpResponse Answer(const AccountReply& reply) {
    return {.status = StatusOf(reply), .contentType = "application/json", .body = EncodeAccountReply(reply)};
}

HttpResponse AnswerInvalid(std::string message, int status = 400) {
    HttpResponse response = Answer({AccountError{AccountErrorCode::InvalidParams, std::move(message)}});
    // InvalidParams alone would give 400; this lets a listener error such as 413 keep its own
    // status.
    response.status = status;
    return response;
}

// The address of the recovery page holds the token: no-referrer keeps it out of requests that the
// page leads to, and no-store keeps the page out of caches.
HttpResponse ShowPage(int status, const std::string& body) {
    return {.status = status,
            .contentType = "text/html",
            .body = "<!doctype html><meta charset=utf-8><title>Gravemire</title><h1>Gravemire</h1>" + body,
            .headers = {{"Referrer-Policy", "no-referrer"}, {"Cache-Control", "no-store"}}};
}

AccountRequest RequestOf(const HttpRequest& http, std::string operation, AccountFields fields) {
    // "Bearer abc" yields "abc".
    const std::string token(LastSegment(http.Header("authorization"), ' '));
    return {std::move(operation), std::move(fields), token, http.address, std::time(nullptr)};
}

}  // namespace

// Members are initialised in the order of their declaration, so http_ must be declared before
// service_, whose recovery link needs the listener's port.
AccountHost::AccountHost(const AccountHostSettings& settings)
    : store_(settings.database),
      http_(std::make_unique<HttpListener>(settings.address, settings.port, settings.certificate,
                                           settings.key, settings.limits)),
      service_(
          store_, [mail = settings.mail](const Mail& letter) { SendMail(mail, letter); },
          RecoveryUrl(settings, http_->Port())) {
    // Precedes Start because curl's global set-up should be finished before other threads may use
    // the library.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    http_->Start([this](const HttpRequest& request) { return Route(request); },
                 [](int status, const std::string& message) { return AnswerInvalid(message, status); });
}

AccountHost::~AccountHost() {
    // Ends the listener first, since its handler calls into service_ and store_ through this.
    http_.reset();
}

HttpResponse AccountHost::Route(const HttpRequest& http) {
    // Must match the whole path: one name of 1 to 40 letters, so a further slash or a digit falls
    // through to "unknown request". kAccountPath is read as part of the pattern.
    static const std::regex kOperation(std::string(kAccountPath) + "([A-Za-z]{1,40})");
    std::smatch operation;
    if (http.method == "POST" && std::regex_match(http.path, operation, kOperation)) {
        const std::optional<AccountFields> fields = DecodeAccountFields(http.body);
        if (!fields) return AnswerInvalid("the body must be a JSON object of texts");
        return Answer(service_.Handle(RequestOf(http, operation[1], *fields)));
    }
    if (http.path == kRecoveryPath && http.method == "GET") return ShowPage(200, kRecoveryForm);
    if (http.path == kRecoveryPath && http.method == "POST") return Recover(http);
    return AnswerInvalid("unknown request");
}

HttpResponse AccountHost::Recover(const HttpRequest& http) {
    const AccountFields fields{{"token", http.Parameter("token")}, {"password", http.Parameter("password")}};
    // Takes the same way as the JSON operations, so a failed reset shows its message under the
    // usual status, for example 429 for TooManyAttempts.
    const AccountReply reply = service_.Handle(RequestOf(http, AccountService::kResetPassword, fields));
    return ShowPage(StatusOf(reply), reply
                                         ? "Done: sign in again in the game. / Готово: войдите в игре заново."
                                         : reply.error->message);
}

}  // namespace gm
