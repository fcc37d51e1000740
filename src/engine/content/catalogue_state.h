#pragma once

// What only the engine itself asks of the catalogue.

#include "engine/content/catalogue.h"

namespace gm::Catalogue {

/// Forgets all that was loaded, and reads from these folders from now on.
void Open(std::vector<std::filesystem::path> folders);

/// Makes a resource known before its loader returns, so that what it refers to may refer back to it.
/// Null takes that back.
void Announce(const std::type_info& family, const std::string& key, std::shared_ptr<Resource> resource);

/// The full key for a key or for a last segment. Empty when there is none; throws when several fit.
std::string FullKey(const std::vector<std::string>& keys, std::string_view key);

std::vector<const std::type_info*> Families();

/// Empties the fields of a definition, which lets go of definitions that refer to each other.
void ReleaseDefinition(Definition& definition);

}  // namespace gm::Catalogue
