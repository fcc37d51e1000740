/*
 * Reads the server settings from a YAML file and lets the engine's server option override them.
 * Load starts from the defaults, takes over what ReadFile returns, then applies the option.
 * ForRegion later picks an address from the result.
 */
#include "services/server_settings.h"

#include "engine/base/log.h"
#include "engine/content/node.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

ServerAddress ReadAddress(const Node& node) {
    const std::optional<ServerAddress> address = ServerAddress::Parse(node.AsText());
    if (!address) node.Fail("expected HOST[:PORT]");
    return *address;
}

ServerSettings ReadFile() {
    const std::string path = DataFolder::Root() + '/' + ServerSettings::kFileName;
    const Node file = Node::Parse(Files::Read(path).value_or(""), path);
    file.AllowKeys({"server", "regions", "tls", "certificate"});

    ServerSettings settings{.tls = file["tls"].BoolOr(false), .certificate = file["certificate"].TextOr("")};
    if (file["server"]) settings.server = ReadAddress(file["server"]);
    for (const Node& region : file["regions"].Entries()) settings.regions[region.Key()] = ReadAddress(region);
    return settings;
}

}  // namespace

ServerSettings ServerSettings::Load() {
    ServerSettings settings;
    try {
        // The assignment happens only if ReadFile returns, so an error halfway leaves the
        // defaults, not half of the file.
        settings = ReadFile();
    } catch (const ContentError& error) {
        Log::Error("{}", error.what());
    }
    if (const auto given = ServerAddress::Parse(Engine::Options().server)) {
        settings.server = given;
        // Otherwise ForRegion would still prefer a region's address from the file. The file's TLS
        // and certificate settings stay in force.
        settings.regions.clear();
    }
    return settings;
}

std::optional<ServerAddress> ServerSettings::ForRegion(const std::string& region) const {
    const auto own = regions.find(region);
    return own == regions.end() ? server : own->second;
}

}  // namespace gm
