#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/node.h"

namespace gm {

/// Loads one family of resources. Each key is asked for once; the catalogue keeps the answer.
struct ResourceLoader {
    /// Null when there is no such key; throws `ContentError` for a broken file.
    std::shared_ptr<Resource> (*load)(const std::string& key);
    /// Every key, for the content check.
    std::vector<std::string> (*keys)();
};

class Definition;

/// The content folders, and everything loaded from them. Resources are named by keys, never by paths.
namespace Catalogue {

/// The keys of the files below a content folder: their paths inside it without the extension, sorted.
const std::vector<std::string>& List(std::string_view folder, std::string_view extension = ".yaml");
/// The file with that key; empty when `List` does not have it.
std::filesystem::path PathOf(std::string_view folder, std::string_view key,
                             std::string_view extension = ".yaml");
/// The parsed YAML file with that key, kept for good; a null node when there is none.
const Node& File(std::string_view folder, std::string_view key);
/// The entry "file/name" of a file that maps names to entries; a null node when there is none.
const Node& Entry(std::string_view folder, std::string_view key);
/// The keys "file/name" of all such entries below a folder.
std::vector<std::string> EntryKeys(std::string_view folder);

std::shared_ptr<Resource> LoadResource(const std::type_info& family, std::string_view key);
std::vector<std::string> ResourceKeys(const std::type_info& family);
bool AddLoader(const std::type_info& family, ResourceLoader loader);

template <class T>
const std::type_info& FamilyOf() {
    return std::is_base_of_v<Definition, T> ? typeid(Definition*) : typeid(T*);
}

/// Empty when the key is unknown or names something of another class.
template <class T>
Asset<T> Load(std::string_view key) {
    return dynamic_cast<T*>(LoadResource(FamilyOf<T>(), key).get());
}

/// Everything of that class whose key starts with the prefix, in the order of the files.
template <class T>
std::vector<Asset<T>> LoadAll(std::string_view keyPrefix = "") {
    std::vector<Asset<T>> all;
    for (const std::string& key : ResourceKeys(FamilyOf<T>())) {
        if (!key.starts_with(keyPrefix)) continue;
        if (Asset<T> asset = Load<T>(key)) all.push_back(asset);
    }
    return all;
}

}  // namespace Catalogue
}  // namespace gm

/// In the .cpp of a resource class: names the two functions of its `ResourceLoader`.
#define REGISTER_LOADER(Class, load, keys)             \
    [[maybe_unused]] static const bool kLoads##Class = \
        ::gm::Catalogue::AddLoader(typeid(Class*), {load, keys});
