#pragma once

#include <string>
#include <string_view>

namespace gm::Secrets {

/// That many random bytes, in hexadecimal.
std::string Random(std::size_t bytes);
/// A quick hash, enough for secrets that are random themselves.
std::string Digest(std::string_view secret);

/// Argon2id, with its salt and cost inside.
std::string HashPassword(std::string_view password);
bool PasswordMatches(const std::string& hash, std::string_view password);

}  // namespace gm::Secrets
