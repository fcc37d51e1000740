/*
 * Keeps players, their credentials and one data value each in SQLite or PostgreSQL through SOCI.
 * The constructor connects, checks a SQLite file for being the right one, creates missing tables
 * and repairs old rows, in that order. After that the public methods go through With, which lets
 * one thread at a time use the single session and drops it after a database error, so that the
 * next call reconnects. Credentials are stored only as digests, and login_sources ties each login
 * token to what it was obtained with, so that related logins can be ended together.
 */
#include "server/accounts/account_store.h"

// Debian's SOCI asks for Boost's headers, for conversions that are not used here.
#include <soci/soci-config.h>
#undef SOCI_HAVE_BOOST
#include <soci/soci.h>

#include <filesystem>

#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "server/accounts/secrets.h"
#include "server/player_names.h"

// Declared here, since the back-ends' own headers need those of both databases.
extern "C" const soci::backend_factory* factory_sqlite3();
extern "C" const soci::backend_factory* factory_postgresql();

namespace gm {
namespace {

using soci::into;
using soci::use;

constexpr std::size_t kPlayerIdBytes = 8;

// Run at every start, so each statement has to be harmless when repeated and valid in both
// databases. Several inserts below name no columns and rely on the order given here. A changed
// CREATE TABLE does nothing to a table that exists already. user_name_key and email are NULL until
// registration, which UNIQUE allows for many rows.
constexpr const char* kSchema[] = {
    ("CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, user_name TEXT, user_name_key TEXT UNIQUE, "
     "email TEXT UNIQUE, password_hash TEXT, display_name TEXT)"),
    ("CREATE TABLE IF NOT EXISTS credentials (digest TEXT PRIMARY KEY, player_id TEXT NOT NULL, expires "
     "BIGINT NOT NULL)"),
    "CREATE INDEX IF NOT EXISTS credentials_by_player ON credentials (player_id)",
    "CREATE INDEX IF NOT EXISTS credentials_by_expiry ON credentials (expires)",
    "CREATE TABLE IF NOT EXISTS user_data (player_id TEXT PRIMARY KEY, value TEXT NOT NULL)",
    // What each login token came by, so that a new login, an unlink or a sign-out can end it.
    ("CREATE TABLE IF NOT EXISTS login_sources (token_digest TEXT PRIMARY KEY, source_digest TEXT NOT "
     "NULL)"),
    "CREATE INDEX IF NOT EXISTS login_sources_by_source ON login_sources (source_digest)",
};

bool IsPostgres(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://") ||
           database.find("dbname=") != std::string::npos || database.find("host=") != std::string::npos;
}

/// The kind is part of it, so that a device's id never passes as a token.
std::string DigestOf(const Credential& credential) {
    // The kind's text is part of every stored digest, so a change to what EnumName gives for a
    // kind would make the credentials already stored impossible to find.
    return Secrets::Digest(EnumName(credential.kind) + ':' + credential.secret);
}

/// `column` is one of this file's own constants.
std::optional<Player> PlayerWhere(soci::session& sql, const char* column, const std::string& value) {
    Player player;
    // SOCI throws when a NULL is read into a plain string, hence the COALESCE: an unregistered
    // player comes out with empty strings. A column name cannot be bound, so it goes into the
    // text, while the value is bound.
    sql << "SELECT id, COALESCE(user_name, ''), COALESCE(email, ''), COALESCE(password_hash, ''), "
           "COALESCE(display_name, '') FROM players WHERE "
        << column << " = :value",
        into(player.id), into(player.userName), into(player.email), into(player.passwordHash),
        into(player.displayName), use(value);
    return sql.got_data() ? std::optional(player) : std::nullopt;
}

std::optional<Player> HolderOf(soci::session& sql, const Credential& credential, long long now) {
    const std::string digest = DigestOf(credential);
    std::string id;
    // An entry is valid while expires is greater than now: one that expires at 100 works at 99 and
    // not at 100. DropExpired uses the exact opposite.
    sql << "SELECT player_id FROM credentials WHERE digest = :digest AND expires > :now", into(id),
        use(digest), use(now);
    return sql.got_data() ? PlayerWhere(sql, "id", id) : std::nullopt;
}

long long RowsChanged(soci::statement statement) {
    statement.execute(true);
    return statement.get_affected_rows();
}

void EndLogins(soci::session& sql, const std::string& sourceDigest, const std::string& keptDigest) {
    // The credentials go first, since the subquery finds them through the login_sources rows that
    // the second statement deletes. Both need the caller's transaction to take effect together.
    sql << "DELETE FROM credentials WHERE digest <> :kept AND digest IN (SELECT token_digest FROM "
           "login_sources WHERE source_digest = :source)",
        use(keptDigest), use(sourceDigest);
    sql << "DELETE FROM login_sources WHERE source_digest = :source AND token_digest <> :kept",
        use(sourceDigest), use(keptDigest);
}

/// A file that lost its contents, or holds another program's tables, would pass for a new database, and every
/// device would silently get a new account. Only a file that is not there yet is new.
void RefuseAnythingButAccounts(soci::session& sql, const std::string& database, bool existed) {
    int tables = 0, players = 0;
    sql << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", into(tables);
    sql << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'players'", into(players);
    // Five tables without one named players are another program's; with no tables at all, only a
    // file that was there before is refused. This has to run before the schema, which would create
    // the missing table.
    if (tables > 0 && players == 0)
        throw std::runtime_error(database + " is not an accounts database; name another, or a new file");
    if (existed && tables == 0)
        throw std::runtime_error(database +
                                 " has lost its tables, so it is not new: restore it, or remove it "
                                 "to start anew");
}

bool FileExists(const std::string& database) {
    std::error_code error;
    return std::filesystem::is_regular_file(database, error);
}

/// Such a credential would leave its device unable to log in, as it finds no player and can make none.
void ForgetCredentialsOfMissingPlayers(soci::session& sql) {
    soci::statement forget = (sql.prepare << "DELETE FROM credentials WHERE player_id NOT IN "
                                             "(SELECT id FROM players)");
    if (const long long forgotten = RowsChanged(std::move(forget)); forgotten > 0)
        Log::Warning("{} devices named players that are no longer there, and will be given new ones",
                     forgotten);
}

/// Names kept under an older look-alike key get today's, so that new look-alikes of them are still refused.
/// Two that only today's key finds alike keep their old one: both were taken fairly.
void RekeyUserNames(soci::session& sql) {
    std::vector<std::pair<std::string, std::string>> stale;
    const soci::rowset<soci::row> rows =
        (sql.prepare
         << "SELECT id, user_name, COALESCE(user_name_key, '') FROM players WHERE user_name IS NOT NULL");
    for (const soci::row& row : rows) {
        const std::string key = PlayerNames::LookAlikeKey(row.get<std::string>(1));
        if (key != row.get<std::string>(2)) stale.emplace_back(row.get<std::string>(0), key);
    }
    for (const auto& [id, key] : stale) {
        // Writing a key that another row has would break the UNIQUE rule and stop the store from
        // opening. Of two stale names with one new key, the first in the list gets it; the second
        // then finds it taken and keeps its old one.
        if (!PlayerWhere(sql, "user_name_key", key))
            sql << "UPDATE players SET user_name_key = :key WHERE id = :id", use(key), use(id);
    }
    if (!stale.empty()) Log::Info("accounts: {} user names have a new look-alike key", stale.size());
}

}  // namespace

AccountStore::AccountStore(std::string database) : database_(std::move(database)) {
    const bool sqlite = !IsPostgres(database_);
    // Has to be found out before Connect, as SQLite creates a missing file on opening it.
    const bool existed = sqlite && FileExists(database_);
    Connect();
    if (sqlite) RefuseAnythingButAccounts(*session_, database_, existed);
    for (const char* statement : kSchema) *session_ << statement;
    ForgetCredentialsOfMissingPlayers(*session_);
    RekeyUserNames(*session_);
}

AccountStore::~AccountStore() = default;

void AccountStore::Connect() {
    if (IsPostgres(database_)) {
        session_ = std::make_unique<soci::session>(*factory_postgresql(), database_);
        *session_ << "SET client_min_messages = warning";
    } else {
        // The timeout is in seconds: a statement waits that long for another connection's lock
        // before it fails. synchronous=FULL makes a commit wait until the data is on the disk.
        session_ = std::make_unique<soci::session>(
            *factory_sqlite3(), fmt::format("db=\"{}\" timeout=5 synchronous=FULL", database_));
    }
}

template <class Work>
auto AccountStore::With(Work work) {
    // The work uses only the session passed to it: calling another method of the store from inside
    // would ask for the same lock again.
    const std::lock_guard lock(mutex_);
    if (!session_) Connect();
    try {
        return work(*session_);
    } catch (const soci::soci_error& error) {
        // A transaction inside the work is rolled back already, as its destructor ran before this
        // handler. The failed call is not repeated; the next one gets a new session.
        session_.reset();
        // The full text would list the bound values.
        throw std::runtime_error(Split(error.get_error_message(), '\n').front());
    }
}

std::optional<Player> AccountStore::PlayerWith(const Credential& credential, std::int64_t now) {
    return With([&](soci::session& sql) { return HolderOf(sql, credential, now); });
}

std::optional<Player> AccountStore::PlayerWithEmail(const std::string& email) {
    return With([&](soci::session& sql) { return PlayerWhere(sql, "email", ToLower(email)); });
}

Player AccountStore::CreatePlayer(const Credential& credential) {
    const std::string id = Secrets::Random(kPlayerIdBytes);
    const std::string digest = DigestOf(credential);
    const long long expires = kNever;
    return With([&](soci::session& sql) {
        soci::transaction transaction(sql);
        // Whoever inserts the credential creates the player. If two requests bring the same new
        // device, the first adds one row and player A; the second changes 0 rows, adds no player,
        // and HolderOf below gives it A as well.
        if (RowsChanged(
                (sql.prepare
                     << "INSERT INTO credentials VALUES (:digest, :id, :expires) ON CONFLICT DO NOTHING",
                 use(digest), use(id), use(expires))) > 0) {
            sql << "INSERT INTO players (id) VALUES (:id)", use(id);
        }
        transaction.commit();
        return HolderOf(sql, credential, 0).value();
    });
}

AccountStore::Registration AccountStore::Register(const Player& player) {
    const std::string nameKey = PlayerNames::LookAlikeKey(player.userName);
    // Names registered before look-alikes were told apart have their lower case for a key.
    const std::string olderKey = ToLower(player.userName);
    const std::string email = ToLower(player.email);
    return With([&](soci::session& sql) {
        if (!PlayerWhere(sql, "id", player.id).value().userName.empty())
            return Registration::alreadyRegistered;
        if (PlayerWhere(sql, "user_name_key", nameKey) || PlayerWhere(sql, "user_name_key", olderKey))
            return Registration::nameTaken;
        if (PlayerWhere(sql, "email", email)) return Registration::emailTaken;
        // Should another server take either just now, the unique columns refuse this.
        const long long changed = RowsChanged((
            sql.prepare << "UPDATE players SET user_name = :name, user_name_key = :name_key, email = :email, "
                           "password_hash = :hash WHERE id = :id AND user_name IS NULL",
            use(player.userName), use(nameKey), use(email), use(player.passwordHash), use(player.id)));
        // 0 rows means that the account got a user name since the check above, as the UPDATE
        // requires user_name IS NULL. A name or address taken in the meantime raises a database
        // error instead, which With passes on as std::runtime_error.
        return changed > 0 ? Registration::done : Registration::alreadyRegistered;
    });
}

void AccountStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    With([&](soci::session& sql) {
        sql << "UPDATE players SET display_name = :name WHERE id = :id", use(name), use(playerId);
    });
}

void AccountStore::Grant(const Credential& credential, const std::string& playerId, std::int64_t expires) {
    const std::string digest = DigestOf(credential);
    const long long until = expires;
    With([&](soci::session& sql) {
        sql << "INSERT INTO credentials VALUES (:digest, :id, :expires) ON CONFLICT (digest) "
               "DO UPDATE SET player_id = excluded.player_id, expires = excluded.expires",
            use(digest), use(playerId), use(until);
    });
}

bool AccountStore::Revoke(const Credential& credential, const std::string& playerId) {
    const std::string digest = DigestOf(credential);
    return With([&](soci::session& sql) {
        return RowsChanged(
                   (sql.prepare << "DELETE FROM credentials WHERE digest = :digest AND player_id = :id",
                    use(digest), use(playerId))) > 0;
    });
}

void AccountStore::GrantLogin(const Credential& token, const Credential& source, const std::string& playerId,
                              std::int64_t expires) {
    const std::string digest = DigestOf(token);
    const std::string sourceDigest = DigestOf(source);
    const long long until = expires;
    With([&](soci::session& sql) {
        // One transaction, so a failure leaves the earlier login in place. A token digest that
        // exists already makes the plain INSERT below fail instead of passing to another player.
        soci::transaction transaction(sql);
        EndLogins(sql, sourceDigest, digest);
        sql << "INSERT INTO credentials VALUES (:digest, :id, :expires)", use(digest), use(playerId),
            use(until);
        sql << "INSERT INTO login_sources VALUES (:digest, :source)", use(digest), use(sourceDigest);
        transaction.commit();
    });
}

void AccountStore::EndLoginsFrom(const Credential& source, const Credential& kept) {
    const std::string sourceDigest = DigestOf(source);
    const std::string keptDigest = DigestOf(kept);
    With([&](soci::session& sql) {
        soci::transaction transaction(sql);
        // The kept token keeps its source row as well, so the next login from that source still
        // ends it.
        EndLogins(sql, sourceDigest, keptDigest);
        transaction.commit();
    });
}

void AccountStore::DropExpired(std::int64_t now) {
    const long long until = now;
    With([&](soci::session& sql) {
        sql << "DELETE FROM credentials WHERE expires <= :now", use(until);
        // Comes second, since it goes by the credentials that are left. It also clears the rows of
        // tokens that Revoke or ResetPassword removed without touching login_sources.
        sql << "DELETE FROM login_sources WHERE token_digest NOT IN (SELECT digest FROM credentials)";
    });
}

bool AccountStore::ResetPassword(const Credential& recovery, const std::string& passwordHash,
                                 std::int64_t now) {
    const std::string digest = DigestOf(recovery);
    return With([&](soci::session& sql) {
        const std::optional<Player> player = HolderOf(sql, recovery, now);
        if (!player) return false;
        soci::transaction transaction(sql);
        // This deletion decides who uses the link: if another server was faster it changes 0 rows,
        // and returning without a commit rolls back.
        if (RowsChanged((sql.prepare << "DELETE FROM credentials WHERE digest = :digest", use(digest))) == 0)
            return false;
        // Devices, login tokens and unused recovery links all go, so whoever was logged in has to
        // log in again with the new password, and a device counts as unknown until it is linked
        // again.
        sql << "DELETE FROM credentials WHERE player_id = :id", use(player->id);
        sql << "UPDATE players SET password_hash = :hash WHERE id = :id", use(passwordHash), use(player->id);
        transaction.commit();
        return true;
    });
}

std::optional<std::string> AccountStore::Data(const std::string& playerId) {
    return With([&](soci::session& sql) {
        std::string value;
        sql << "SELECT value FROM user_data WHERE player_id = :id", into(value), use(playerId);
        // An empty stored value is returned as such; nullopt means that there is no row.
        return sql.got_data() ? std::optional(value) : std::nullopt;
    });
}

void AccountStore::SetData(const std::string& playerId, const std::string& value) {
    With([&](soci::session& sql) {
        sql << "INSERT INTO user_data VALUES (:id, :value) ON CONFLICT (player_id) DO UPDATE SET value = "
               "excluded.value",
            use(playerId), use(value);
    });
}

}  // namespace gm
