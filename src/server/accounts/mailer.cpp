/*
 * Sends one plain-text mail over SMTP with libcurl, and blocks until the server has taken it or
 * the attempt fails, which throws. SendMail has the whole message built first; libcurl then pulls
 * it piece by piece through Feed, which moves a view along the text.
 */
#include "server/accounts/mailer.h"

#include <curl/curl.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "engine/base/strings.h"
#include "services/wire/server_address.h"

namespace gm {
namespace {

/// Less than the game waits for its answer.
constexpr long kTimeoutSeconds = 8;

std::string MessageOf(const MailSettings& settings, const Mail& mail) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char date[40];
    // The time is taken in UTC, which the fixed +0000 states.
    std::strftime(date, sizeof date, "%a, %d %b %Y %T +0000", gmtime_r(&now, &parts));
    const std::string message = fmt::format(
        "Date: {}\nFrom: <{}>\nTo: <{}>\nSubject: {}\nMIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n{}\n",
        date, settings.from, mail.to, mail.subject, mail.text);
    // Mail lines end in CR LF. Converting the finished message covers the headers and the text
    // alike, so the text is expected with bare line feeds.
    return Replace(message, "\n", "\r\n");
}

// Hands over what fits and shortens the view by it: 100 bytes with room for 64 go as 64, then 36,
// then 0, which libcurl takes as the end.
std::size_t Feed(char* buffer, std::size_t, std::size_t room, void* source) {
    std::string_view& rest = *static_cast<std::string_view*>(source);
    const std::size_t count = rest.copy(buffer, room);
    rest.remove_prefix(count);
    return count;
}

}  // namespace

void SendMail(const MailSettings& settings, const Mail& mail) {
    if (settings.url.empty()) throw std::runtime_error("this server has no mail server set");
    const std::string message = MessageOf(settings, mail);
    std::string_view rest = message;
    const std::optional<ServerAddress> address = ServerAddress::Parse(LastSegment(settings.url));
    // An address that cannot be parsed counts as remote, so it falls under the stricter rule for
    // TLS below.
    const bool local = address && address->IsLoopback();

    // Declared before the handle and so freed after it: libcurl keeps a pointer to this list, not
    // a copy.
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> to(curl_slist_append(nullptr, mail.to.c_str()),
                                                                curl_slist_free_all);
    const std::unique_ptr<CURL, void (*)(CURL*)> owner(curl_easy_init(), curl_easy_cleanup);
    CURL* curl = owner.get();
    curl_easy_setopt(curl, CURLOPT_URL, settings.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Anywhere but on loopback the transfer fails rather than go on without TLS.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(local ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    // Without a user no login is set.
    if (!settings.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, settings.from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, to.get());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Feed);
    // Points at a local view into message; both outlive the transfer, which ends within this
    // function.
    curl_easy_setopt(curl, CURLOPT_READDATA, &rest);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which is unsuited to a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK)
        throw std::runtime_error(curl_easy_strerror(result));
}

}  // namespace gm
