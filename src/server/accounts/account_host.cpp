#include "server/accounts/account_host.h"

#include <curl/curl.h>
#include <httplib.h>

#include "engine/base/strings.h"

namespace gm {
namespace {

using httplib::Request;
using httplib::Response;

constexpr char kRecoveryPath[] = "/recover";

// The form posts to the page's own address, token included, so the page repeats nothing of the request.
constexpr char kRecoveryForm[] =
    "<form method=post><label>New password / Новый пароль "
    "<input type=password name=password minlength=6 maxlength=25 required></label> "
    "<button>OK</button></form>";

std::unique_ptr<httplib::Server> MakeServer(const AccountHostSettings& settings) {
    if (settings.certificate.empty()) return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(settings.certificate.c_str(), settings.key.c_str());
    if (!server->is_valid()) throw std::runtime_error("the certificate or its key cannot be used");
    return server;
}

int Bind(httplib::Server& server, const AccountHostSettings& settings) {
    // The library's default would let a second server share the port unnoticed.
    server.set_socket_options([](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    int port = settings.port;
    if (port == 0) {
        port = server.bind_to_any_port(settings.address);
    } else if (!server.bind_to_port(settings.address, port)) {
        port = -1;
    }
    if (port < 0)
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", settings.address, settings.port));
    return port;
}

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
        default: return 400;
    }
}

void Answer(Response& response, const AccountReply& reply) {
    response.status = StatusOf(reply);
    response.set_content(EncodeAccountReply(reply), "application/json");
}

void AnswerInvalid(Response& response, std::string message) {
    Answer(response, {AccountError{AccountErrorCode::InvalidParams, std::move(message)}});
}

void ShowPage(Response& response, const std::string& body) {
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Cache-Control", "no-store");
    response.set_content(
        "<!doctype html><meta charset=utf-8><title>Gravemire</title><h1>Gravemire</h1>" + body, "text/html");
}

/// The library bounds only a body that states its length and is not packed.
httplib::Server::HandlerResponse RefuseUnboundedBody(const Request& request, Response& response) {
    const bool plain = !request.has_header("Transfer-Encoding") && !request.has_header("Content-Encoding");
    if (plain && (request.method == "GET" || request.has_header("Content-Length")))
        return httplib::Server::HandlerResponse::Unhandled;
    AnswerInvalid(response, "the body must be plain and state its length");
    return httplib::Server::HandlerResponse::Handled;
}

AccountRequest RequestOf(const Request& http, std::string operation, AccountFields fields) {
    const std::string token(LastSegment(http.get_header_value("Authorization"), ' '));
    return {std::move(operation), std::move(fields), token, http.remote_addr, std::time(nullptr)};
}

}  // namespace

AccountHost::AccountHost(const AccountHostSettings& settings)
    : store_(settings.database),
      http_(MakeServer(settings)),
      port_(Bind(*http_, settings)),
      service_(
          store_, [mail = settings.mail](const Mail& letter) { SendMail(mail, letter); },
          RecoveryUrl(settings, port_)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    http_->set_payload_max_length(kMaxAccountBody);
    http_->set_keep_alive_max_count(1);
    AddRoutes();
    listener_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop before the listener runs would be lost.
    while (!http_->is_running()) std::this_thread::yield();
}

AccountHost::~AccountHost() {
    http_->stop();
    listener_.join();
}

void AccountHost::AddRoutes() {
    http_->set_pre_routing_handler(RefuseUnboundedBody);
    http_->set_error_handler([](const Request&, Response& response) {
        if (response.body.empty())
            AnswerInvalid(response, response.status == 413 ? "the request is too large" : "unknown request");
    });
    http_->Post(std::string(kAccountPath) + "([A-Za-z]{1,40})",
                [this](const Request& http, Response& response) {
                    const std::optional<AccountFields> fields = DecodeAccountFields(http.body);
                    if (!fields) return AnswerInvalid(response, "the body must be a JSON object of texts");
                    Answer(response, service_.Handle(RequestOf(http, http.matches[1], *fields)));
                });
    http_->Get(kRecoveryPath, [](const Request&, Response& response) { ShowPage(response, kRecoveryForm); });
    http_->Post(kRecoveryPath, [this](const Request& http, Response& response) {
        const AccountFields fields{{"token", http.get_param_value("token")},
                                   {"password", http.get_param_value("password")}};
        const AccountReply reply = service_.Handle(RequestOf(http, AccountService::kResetPassword, fields));
        response.status = StatusOf(reply);
        ShowPage(response, reply ? "Done: sign in again in the game. / Готово: войдите в игре заново."
                                 : reply.error->message);
    });
}

}  // namespace gm
