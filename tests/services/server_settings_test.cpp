/*
 * Tests how the settings file decides which server a region's rooms are on, and which region the
 * lobby picks. Each case writes the file into the data folder, loads it afresh and compares the
 * addresses as text. A region's own entry goes before the main server, and a region with neither
 * has none and cannot be joined.
 */
#include "services/server_settings.h"

#include "services/multiplayer/lobby.h"
#include "services/multiplayer/network.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using ServerSettingsTest = EngineTest;

/// The server that a region's rooms are on, as "HOST:PORT", or "none".
std::string RoomsOf(const ServerSettings& settings, const std::string& region) {
    const std::optional<ServerAddress> server = settings.ForRegion(region);
    return server ? server->Text() : "none";
}

TEST_F(ServerSettingsTest, EachRegionMayHaveAServerOfItsOwn) {
    // A missing port becomes 27415. One malformed address voids the whole file: in the last case
    // the bad "jp" entry also costs "eu" the valid main server. Without a main server the lobby
    // starts on a region that has its own, "jp" in the fourth case.
    const struct {
        std::string file, eu, jp, firstRegion;
    } cases[] = {
        {"", "none", "none", "eu"},
        {"server: main.example.org", "main.example.org:27415", "main.example.org:27415", "eu"},
        {"server: main.example.org:4000\nregions: {jp: far.example.org:5000}", "main.example.org:4000",
         "far.example.org:5000", "eu"},
        {"regions: {jp: far.example.org, us: 10.0.0.7:27000}", "none", "far.example.org:27415", "jp"},
        {"server: two:ports:here", "none", "none", "eu"},
        {"server: main.example.org\nregions: {jp: 'bad host'}", "none", "none", "eu"},
    };
    for (const auto& [file, eu, jp, firstRegion] : cases) {
        SCOPED_TRACE(file);
        dataFolder.Write(ServerSettings::kFileName, file);
        const ServerSettings settings = ServerSettings::Load();
        EXPECT_EQ(RoomsOf(settings, "eu"), eu);
        EXPECT_EQ(RoomsOf(settings, "jp"), jp);
        EXPECT_EQ(Lobby::Region(), firstRegion);
    }
    EXPECT_TRUE(Logged("expected HOST[:PORT]"));
}

TEST_F(ServerSettingsTest, ARegionWithoutAServerCannotBeJoined) {
    dataFolder.Write(ServerSettings::kFileName, "regions: {jp: 127.0.0.1:1}");
    EXPECT_FALSE(Lobby::Connect("1.0", "eu"));
    // The refused attempt before it must not get in the way of this one, nor leave "eu" as the
    // region.
    EXPECT_TRUE(Lobby::Connect("1.0", "jp"));
    EXPECT_EQ(Lobby::Region(), "jp");
    Network::Disconnect();
}

}  // namespace
}  // namespace gm
