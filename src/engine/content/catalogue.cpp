/*
 * Finds content files in the opened folders and caches what is read from them. `ListingOf()` scans
 * a folder once per extension, `File()` parses a listed file once, and `LoadResource()` asks the
 * loader registered for a type and keeps the result. All of it lives in one `State`, which
 * `Open()` empties except for the loaders. References returned by `List()`, `File()` and `Entry()`
 * last until the next `Open()`.
 */
#include "engine/content/catalogue.h"

#include <fstream>
#include <map>
#include <sstream>
#include <typeindex>

#include "engine/base/strings.h"
#include "engine/content/catalogue_state.h"
#include "engine/content/definition.h"

namespace gm::Catalogue {
namespace {

namespace fs = std::filesystem;

// `std::less<>` allows lookups by `string_view` without building a string. Map entries do not move
// when others are added, so references to them may be handed out.
template <class T>
using ByKey = std::map<std::string, T, std::less<>>;

struct Listing {
    std::vector<std::string> keys;
    /// As text: a path object keeps each of its parts as well, and there is one for every content file.
    ByKey<std::string> paths;
};

struct Family {
    const std::type_info* type;
    ResourceLoader loader;
    ByKey<std::shared_ptr<Resource>> loaded;
};

struct State {
    std::vector<fs::path> folders;
    ByKey<Listing> listings;
    ByKey<Node> files;
    std::map<std::type_index, Family> families;
};

State& TheCatalogue() {
    // Made on first use, so a loader can be added even while other statics are being initialised.
    static State state;
    return state;
}

const Node kNoNode;

/// The top of a content folder is listed without what lies below it.
void AddFiles(Listing& listing, const fs::path& root, bool recursive, std::string_view extension) {
    std::error_code missing;
    // With an error code, a folder that does not exist gives an empty walk instead of an
    // exception; not every content folder need have each subfolder.
    for (fs::recursive_directory_iterator entry(root, missing); entry != fs::recursive_directory_iterator();
         ++entry) {
        if (!recursive) entry.disable_recursion_pending();
        const std::string& path = entry->path().native();
        if (!path.ends_with(extension) || entry->path().filename().native().starts_with('.')) continue;
        const std::size_t start = root.native().size();
        // The key is the path below `root` without the extension: "units/orc.yaml" gives
        // "units/orc". A later content folder overwrites the path of an equal key, so the last one
        // opened wins.
        listing.paths[path.substr(start, path.size() - start - extension.size())] = path;
    }
}

const Listing& ListingOf(std::string_view folder, std::string_view extension) {
    // An empty result is cached like any other, so files added later are not seen until `Open()`.
    const auto [entry, isNew] = TheCatalogue().listings.try_emplace(fmt::format("{}/*{}", folder, extension));
    Listing& listing = entry->second;
    if (isNew) {
        // The empty last part ends the root in a slash, so that keys cut off behind it do not
        // begin with one.
        for (const fs::path& root : TheCatalogue().folders)
            AddFiles(listing, root / folder / "", !folder.empty(), extension);
        for (const auto& [key, path] : listing.paths) listing.keys.push_back(key);
    }
    return listing;
}

Family& FamilyNamed(const std::type_info& type) {
    const auto found = TheCatalogue().families.find(type);
    if (found == TheCatalogue().families.end())
        throw Fault(fmt::format("nothing loads a {}", ClassName(type)));
    return found->second;
}

}  // namespace

void Open(std::vector<fs::path> folders) {
    State& state = TheCatalogue();
    for (auto& [type, family] : state.families) {
        for (const auto& [key, resource] : family.loaded) {
            // Definitions are released while the cache still owns them. Handles elsewhere can keep
            // a resource alive after the cache lets go.
            if (auto* definition = dynamic_cast<Definition*>(resource.get())) ReleaseDefinition(*definition);
        }
        family.loaded.clear();
    }
    state.files.clear();
    state.listings.clear();
    state.folders = std::move(folders);
}

const std::vector<std::string>& List(std::string_view folder, std::string_view extension) {
    return ListingOf(folder, extension).keys;
}

fs::path PathOf(std::string_view folder, std::string_view key, std::string_view extension) {
    const Listing& listing = ListingOf(folder, extension);
    const auto found = listing.paths.find(key);
    return found == listing.paths.end() ? fs::path() : fs::path(found->second);
}

const Node& File(std::string_view folder, std::string_view key) {
    const std::string name = fmt::format("{}{}{}.yaml", folder, folder.empty() ? "" : "/", key);
    ByKey<Node>& files = TheCatalogue().files;
    // Only parsed files are kept here. A missing one goes through the listing each time and comes
    // back as the shared empty node.
    if (const auto found = files.find(name); found != files.end()) return found->second;

    const fs::path path = PathOf(folder, key);
    if (path.empty()) return kNoNode;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ContentError(fmt::format("{}:1: the file cannot be read", name));
    std::ostringstream text;
    text << file.rdbuf();
    // Parsing comes before the insertion, so a file that fails to parse leaves no entry behind.
    return files.emplace(name, Node::Parse(text.view(), name)).first->second;
}

const Node& Entry(std::string_view folder, std::string_view key) {
    // The last slash parts file from entry: "units/orc/boss" is the entry "boss" of the file
    // "units/orc". A key without a slash names no entry.
    const std::size_t slash = key.rfind('/');
    return slash == std::string_view::npos ? kNoNode
                                           : File(folder, key.substr(0, slash))[key.substr(slash + 1)];
}

std::vector<std::string> EntryKeys(std::string_view folder) {
    std::vector<std::string> keys;
    for (const std::string& file : List(folder)) {
        // This parses every file of the folder that is not cached yet.
        for (const Node& entry : File(folder, file).Entries()) keys.push_back(file + '/' + entry.Key());
    }
    return keys;
}

std::string FullKey(const std::vector<std::string>& keys, std::string_view key) {
    std::vector<std::string> fitting;
    for (const std::string& candidate : keys) {
        // An exact match wins at once, even if shorter fits were found before it.
        if (candidate == key) return candidate;
        // "orc" fits "units/orc" but not "units/big_orc", whose last segment is longer. A key with
        // a slash can only match exactly.
        if (candidate.ends_with(key) && LastSegment(candidate) == key) fitting.push_back(candidate);
    }
    if (fitting.size() > 1) throw ContentError(fmt::format("'{}' could be {}", key, Join(fitting, " or ")));
    return fitting.empty() ? "" : fitting.front();
}

std::shared_ptr<Resource> LoadResource(const std::type_info& type, std::string_view key) {
    // The type must be the very one registered; a subclass of it is not found.
    Family& family = FamilyNamed(type);
    if (const auto found = family.loaded.find(key); found != family.loaded.end()) return found->second;

    const std::string name(key);
    std::shared_ptr<Resource> resource = family.loader.load(name);
    // A miss is not kept: keys can come from saves and peers, without end.
    if (!resource) return nullptr;
    // A loader may return a resource that already has its key, which then stays, though it is
    // cached under the name asked for.
    if (resource->Key().empty()) resource->SetKey(name);
    return family.loaded[name] = resource;
}

void Announce(const std::type_info& type, const std::string& key, std::shared_ptr<Resource> resource) {
    Family& family = FamilyNamed(type);
    // A resource replaces what was loaded under the key; null removes it, so the next request asks
    // the loader again.
    if (resource) {
        resource->SetKey(key);
        family.loaded[key] = std::move(resource);
    } else {
        family.loaded.erase(key);
    }
}

std::vector<std::string> ResourceKeys(const std::type_info& family) {
    return FamilyNamed(family).loader.keys();
}

bool AddLoader(const std::type_info& family, ResourceLoader loader) {
    // The first loader of a type stays; a second is ignored and gives false.
    return TheCatalogue().families.emplace(family, Family{&family, loader, {}}).second;
}

std::vector<const std::type_info*> Families() {
    std::vector<const std::type_info*> types;
    // The order is that of `std::type_index`, which may differ between runs.
    for (const auto& [type, family] : TheCatalogue().families) types.push_back(family.type);
    return types;
}

}  // namespace gm::Catalogue
