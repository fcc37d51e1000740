/*
 * Turns the command line into settings, starts the account host and then the room host on the same
 * port number, and serves the rooms on the main thread until SIGTERM or SIGINT. The signal handler
 * does no more than set a flag, which the loop reads between turns of about 20 milliseconds.
 * Contradictory options end in a UsageError before a host is started.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/base/command_line.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "server/accounts/account_host.h"
#include "server/rooms/room_host.h"
#include "server/server_limits.h"
#include "services/wire/server_address.h"

namespace gm {
namespace {

constexpr char kHelp[] = R"(Usage: gravemire-server [OPTIONS]
Serves co-op rooms (UDP) and accounts (TCP) on one port number.

  --listen ADDRESS   where to listen; 127.0.0.1 unless given, 0.0.0.0 for everyone
  --port N           {} unless given; 0 takes a free one
  --db DATABASE      an SQLite file (gravemire-accounts.db) or a PostgreSQL connection string
  --cert FILE        with --key FILE: PEM files that turn TLS on for the accounts
  --smtp URL         smtp://HOST:PORT or smtps://HOST:PORT, for password recovery; its login
                     is taken from GRAVEMIRE_SMTP_USER and GRAVEMIRE_SMTP_PASSWORD
  --mail-from EMAIL  the sender of those mails
  --public-url URL   how a player's browser reaches this server, for the link in them
  --limits LIST      NAME=NUMBER,... over the limits that docs/server.md lists
  --help, --version
)";

const ProgramSyntax kSyntax{
    "gravemire-server",
    {"--help", "--version"},
    {"--listen", "--port", "--db", "--cert", "--key", "--smtp", "--mail-from", "--public-url", "--limits"}};

volatile std::sig_atomic_t stopAsked = 0;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

AccountHostSettings SettingsFrom(const CommandLine& options, const ServerLimits& limits) {
    const std::optional<int> port = ParseInt(options.Value("--port", ToText(kDefaultServerPort)));
    // Text that is no number and a number out of range end alike. 0 passes, and leaves the choice
    // of a port to the account host.
    if (!port || *port < 0 || *port > UINT16_MAX) throw UsageError("--port takes a number up to 65535");
    // The answers differ when one option came without the other; both or neither pass.
    if (options.Has("--cert") != options.Has("--key")) throw UsageError("--cert and --key go together");
    if (options.Has("--smtp") != options.Has("--mail-from"))
        throw UsageError("--smtp and --mail-from go together");
    if (!options.Operands().empty()) throw UsageError("unexpected argument " + options.Operands().front());
    return {.address = options.Value("--listen", "127.0.0.1"),
            .port = *port,
            .database = options.Value("--db", "gravemire-accounts.db"),
            .certificate = options.Value("--cert"),
            .key = options.Value("--key"),
            .publicUrl = options.Value("--public-url"),
            .mail = {options.Value("--smtp"), options.Value("--mail-from"),
                     Environment("GRAVEMIRE_SMTP_USER"), Environment("GRAVEMIRE_SMTP_PASSWORD")},
            .limits = limits.accounts};
}

int Serve(const CommandLine& options) {
    if (options.Has("--help") || options.Has("--version")) {
        // With both options given, the help wins. Its text goes through fmt, so a literal brace in
        // it would have to be doubled.
        std::fputs((options.Has("--help") ? fmt::format(kHelp, kDefaultServerPort)
                                          : "gravemire-server " GRAVEMIRE_VERSION "\n")
                       .c_str(),
                   stdout);
        return 0;
    }
    // Set before the hosts start, so that a signal during startup is kept and the loop below ends
    // before its first turn.
    for (int signal : {SIGTERM, SIGINT}) std::signal(signal, [](int) { stopAsked = 1; });

    const ServerLimits limits = ParseLimits(options.Value("--limits"));
    const AccountHostSettings settings = SettingsFrom(options, limits);
    const AccountHost accounts(settings);
    // Takes the port that the accounts really got: with --port 0 both end on one number. Being
    // declared later, the rooms are destroyed first, which tells their players that the server
    // stops.
    RoomHost rooms({settings.address, accounts.Port()}, limits.rooms);
    Log::Info("listening on {}:{}", settings.address, accounts.Port());
    while (!stopAsked) rooms.Serve(std::chrono::milliseconds(20));
    Log::Info("stopping");
    return 0;
}

}  // namespace
}  // namespace gm

int main(int argc, char** argv) {
    return gm::RunProgram(gm::kSyntax, argc, argv, gm::Serve);
}
