#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// A request is a POST to kAccountPath + operation, with the login token as its bearer token. Both its body
// and the answer's are flat JSON objects of texts.
namespace gm {

inline constexpr char kAccountPath[] = "/v1/accounts/";
inline constexpr std::size_t kMaxAccountBody = 512 * 1024;

/// The numbers are part of the wire format.
enum class AccountErrorCode {
    InvalidParams = 1000,
    AccountNotFound = 1001,
    InvalidPassword = 1008,
    UsernameNotAvailable = 1009,
    AccountAlreadyLinked = 1011,
    DuplicateUsername = 1065,
    NotAuthenticated = 1074,
    ServiceUnavailable = 1123,
    InvalidEmailOrPassword = 1142,
    UserAlreadyAdded = 1235,
    TooManyAttempts = 2000,
    NotAllowed = 2001,
    EmailNotAvailable = 2002,
    MailNotSent = 2003,
};

struct AccountError {
    AccountErrorCode code = AccountErrorCode::ServiceUnavailable;
    std::string message;
    std::string details;

    /// The code's name, such as "AccountNotFound".
    std::string Name() const;
    /// The message and its details.
    std::string Report() const;
};

using AccountFields = std::map<std::string, std::string>;

/// The answer to any request: an error, or the named values that the request's comment lists.
struct AccountReply {
    std::optional<AccountError> error;
    AccountFields fields;

    explicit operator bool() const { return !error; }
    /// Empty when the answer has no such value.
    std::string Get(const std::string& name) const;
};

std::string EncodeAccountFields(const AccountFields& fields);
/// None for anything but a flat object of texts without NUL characters.
std::optional<AccountFields> DecodeAccountFields(std::string_view json);

std::string EncodeAccountReply(const AccountReply& reply);
/// What cannot be read counts as the service being unavailable.
AccountReply DecodeAccountReply(std::string_view json);

}  // namespace gm
