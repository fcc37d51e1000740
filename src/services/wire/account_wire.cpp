/*
 * Converts account requests and replies to JSON text and back. Both directions go through the same
 * flat map of texts: a reply is either its fields as they are, or an error squeezed into the
 * fields "error" and "message". The presence of "error" is what tells the two apart, so a
 * successful reply must not use that name.
 */
#include "services/wire/account_wire.h"

#include <nlohmann/json.hpp>

#include "engine/base/strings.h"

namespace gm {

std::string AccountError::Name() const {
    using enum AccountErrorCode;
    switch (code) {
        case InvalidParams: return "InvalidParams";
        case AccountNotFound: return "AccountNotFound";
        case InvalidPassword: return "InvalidPassword";
        case UsernameNotAvailable: return "UsernameNotAvailable";
        case AccountAlreadyLinked: return "AccountAlreadyLinked";
        case DuplicateUsername: return "DuplicateUsername";
        case NotAuthenticated: return "NotAuthenticated";
        case ServiceUnavailable: return "ServiceUnavailable";
        case InvalidEmailOrPassword: return "InvalidEmailOrPassword";
        case UserAlreadyAdded: return "UserAlreadyAdded";
        case TooManyAttempts: return "TooManyAttempts";
        case NotAllowed: return "NotAllowed";
        case EmailNotAvailable: return "EmailNotAvailable";
        case MailNotSent: return "MailNotSent";
    }
    // Reached by a number that matches no enumerator, such as the 0 that DecodeAccountReply uses
    // for an unreadable code.
    return "Unknown";
}

std::string AccountError::Report() const {
    return details.empty() ? message : message + "\n" + details;
}

std::string AccountReply::Get(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

std::string EncodeAccountFields(const AccountFields& fields) {
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw.
    return nlohmann::json(fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AccountFields> DecodeAccountFields(std::string_view json) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json object = nlohmann::json::parse(json, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    AccountFields fields;
    for (const auto& entry : object.items()) {
        const auto* text = entry.value().get_ptr<const std::string*>();
        // get_ptr gives null for a value that is not a string. One bad value rejects the whole
        // object, not just its own entry.
        if (!text || text->find('\0') != std::string::npos) return std::nullopt;
        fields[entry.key()] = *text;
    }
    return fields;
}

std::string EncodeAccountReply(const AccountReply& reply) {
    if (!reply.error) return EncodeAccountFields(reply.fields);
    // AccountNotFound travels as "error": "1001". The details are not sent, so they stay on this
    // side.
    return EncodeAccountFields(
        {{"error", ToText(static_cast<int>(reply.error->code))}, {"message", reply.error->message}});
}

AccountReply DecodeAccountReply(std::string_view json) {
    const std::optional<AccountFields> fields = DecodeAccountFields(json);
    // The code is left at its default, ServiceUnavailable.
    if (!fields)
        return {AccountError{.message = "service unavailable", .details = "the answer cannot be read"}};
    AccountReply reply{.fields = *fields};
    if (!fields->contains("error")) return reply;
    const auto code = static_cast<AccountErrorCode>(ParseInt(reply.Get("error")).value_or(0));
    return {AccountError{code, reply.Get("message")}};
}

}  // namespace gm
