#pragma once

#include <string>

namespace gm {

struct MailSettings {
    /// "smtp://HOST:PORT" or "smtps://HOST:PORT"; empty when no mail can be sent.
    std::string url;
    std::string from;
    std::string user;
    std::string password;
};

struct Mail {
    std::string to;
    std::string subject;
    std::string text;
};

/// Blocks for a few seconds at most. Throws when the mail was not accepted.
void SendMail(const MailSettings& settings, const Mail& mail);

}  // namespace gm
