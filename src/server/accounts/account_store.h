#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace soci {
class session;
}

namespace gm {

struct Player {
    std::string id;
    /// These three are empty until the player registers.
    std::string userName;
    std::string email;
    std::string passwordHash;
    std::string displayName;
};

/// A random secret that stands for a player. Only its digest is stored.
struct Credential {
    /// A `password` one names a player's e-mail login, whose tokens it ends; it is never granted itself.
    enum class Kind { device, gamesService, token, recovery, password };

    Kind kind;
    std::string secret;
};

/// The accounts, in SQLite or PostgreSQL. Any thread may call; a change is on disk when its call returns.
/// A database that fails throws.
class AccountStore {
public:
    enum class Registration { done, alreadyRegistered, nameTaken, emailTaken };

    /// A PostgreSQL connection string ("postgresql://..." or "host=... dbname=..."), or else an SQLite file.
    explicit AccountStore(std::string database);
    ~AccountStore();

    /// Times are seconds since 1970.
    std::optional<Player> PlayerWith(const Credential& credential, std::int64_t now);
    std::optional<Player> PlayerWithEmail(const std::string& email);
    /// A new player; if another server was quicker with that credential, its player.
    Player CreatePlayer(const Credential& credential);
    Registration Register(const Player& player);
    void SetDisplayName(const std::string& playerId, const std::string& name);

    /// Takes the credential away from any other player.
    void Grant(const Credential& credential, const std::string& playerId, std::int64_t expires = kNever);
    /// False when the player did not hold it.
    bool Revoke(const Credential& credential, const std::string& playerId);
    /// A login token that came by way of `source`, such as a device; the tokens that it brought before end.
    void GrantLogin(const Credential& token, const Credential& source, const std::string& playerId,
                    std::int64_t expires);
    /// Ends the tokens that came by way of `source`, but for `kept`.
    void EndLoginsFrom(const Credential& source, const Credential& kept);
    void DropExpired(std::int64_t now);
    /// Uses a recovery credential up, and ends every login of its player. False when it is not valid.
    bool ResetPassword(const Credential& recovery, const std::string& passwordHash, std::int64_t now);

    std::optional<std::string> Data(const std::string& playerId);
    void SetData(const std::string& playerId, const std::string& value);

    static constexpr std::int64_t kNever = INT64_MAX;

private:
    /// Runs the work alone on the connection, which is opened again after a failure.
    template <class Work>
    auto With(Work work);
    void Connect();

    const std::string database_;
    std::mutex mutex_;
    std::unique_ptr<soci::session> session_;
};

}  // namespace gm
