/*
 * Makes random tokens, digests and password hashes with libsodium and hands them out as printable
 * text. The public functions start the library first, which may be repeated, since sodium_init
 * returns 1 once it has run.
 */
#include "server/accounts/secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace gm::Secrets {
namespace {

void StartSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Hex(const std::vector<unsigned char>& bytes) {
    // Two digits a byte and one place for the terminating zero: 16 bytes need 33 characters.
    std::vector<char> text(bytes.size() * 2 + 1);
    return sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
}

}  // namespace

std::string Random(std::size_t count) {
    StartSodium();
    std::vector<unsigned char> bytes(count);
    randombytes_buf(bytes.data(), bytes.size());
    return Hex(bytes);
}

std::string Digest(std::string_view secret) {
    StartSodium();
    std::vector<unsigned char> hash(crypto_generichash_BYTES);
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    return Hex(hash);
}

std::string HashPassword(std::string_view password) {
    StartSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("no memory for hashing a password");
    }
    return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
    StartSodium();
    // Salt and cost are read from the hash itself, so hashes made at another cost still match. A
    // malformed hash counts as no match.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace gm::Secrets
