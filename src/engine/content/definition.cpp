/*
 * Turns entries of the definition files into objects of the registered classes. Loading resolves
 * the key, gathers the entry's values along its `extends` chain, makes an object of the class that
 * 'type' names, and reads the values into its fields before `OnLoaded` runs. The class registry
 * serves these steps: it supplies the maker, and the chain of base classes from which a field
 * table is built. A class must be registered before a definition of it is loaded.
 */
#include "engine/content/definition.h"

#include <map>
#include <typeindex>

#include "engine/base/lists.h"
#include "engine/base/strings.h"
#include "engine/content/catalogue_state.h"
#include "engine/content/content_check.h"

namespace gm {
namespace {

constexpr std::string_view kFolder = "definitions";
constexpr std::string_view kOwnKeys[] = {"type", "extends", "abstract"};
constexpr int kMaxExtendsDepth = 32;

std::map<std::type_index, DefinitionClass>& Classes() {
    static std::map<std::type_index, DefinitionClass> classes;
    return classes;
}

const DefinitionClass& ClassOf(const std::type_info& type) {
    const auto found = Classes().find(type);
    if (found == Classes().end())
        throw Fault(fmt::format("{} lacks its REGISTER_DEFINITION", ClassName(type)));
    return found->second;
}

/// The class of a definition and its bases, the base first.
std::vector<const DefinitionClass*> Lineage(const Definition& definition) {
    std::vector<const DefinitionClass*> lineage;
    // Climbs from the object's real class to `Definition`. Each class goes in at the front, so
    // `front()` is the one just added and its `baseType` is the next step. A class missing from
    // the registry ends the climb with a `Fault`.
    for (const std::type_info* type = &typeid(definition); *type != typeid(Definition);
         type = lineage.front()->baseType) {
        lineage.insert(lineage.begin(), &ClassOf(*type));
    }
    return lineage;
}

// The table is built from the first object of a class and serves later ones too, as fields are
// stored as offsets. Base fields come first, which lets `FindField` prefer the subclass's.
const FieldTable& FieldsOf(Definition& definition) {
    static std::map<std::type_index, FieldTable> tables;
    const auto [entry, isNew] = tables.try_emplace(typeid(definition));
    if (isNew) {
        for (const DefinitionClass* type : Lineage(definition)) {
            if (type->collectFields) type->collectFields(&definition, entry->second);
        }
    }
    return entry->second;
}

std::string FullKey(const std::string& key) {
    // A key with a slash must match exactly; a bare name is looked up among the full keys and
    // throws when several fit.
    if (key.find('/') != std::string::npos) return Catalogue::Entry(kFolder, key) ? key : "";
    return Catalogue::FullKey(Catalogue::EntryKeys(kFolder), key);
}

/// The entry's own values, and those it inherits and does not give itself.
void CollectValues(const std::string& key, std::vector<const Node*>& values, int depth = 0) {
    const Node& entry = Catalogue::Entry(kFolder, key);
    // A cycle of `extends` would recurse without end. Depth starts at 0, so a chain passes with up
    // to 32 steps and fails at the 33rd.
    if (depth > kMaxExtendsDepth) entry.Fail("it extends itself");
    if (const Node& base = entry["extends"]) {
        // A name is first tried in the entry's own file: "items/sword" extending "blade" tries
        // "items/blade", then "blade" among the definitions of the whole folder.
        const std::string sibling = key.substr(0, key.rfind('/') + 1) + base.AsText();
        const std::string baseKey = Catalogue::Entry(kFolder, sibling) ? sibling : FullKey(base.AsText());
        if (baseKey.empty()) base.Fail(fmt::format("unknown definition '{}'", base.AsText()));
        CollectValues(baseKey, values, depth + 1);
    }
    for (const Node& value : entry.Entries()) {
        // The base's values are already in the list, so dropping the one with the same key lets
        // the entry override it and leaves no field to be read twice.
        std::erase_if(values, [&](const Node* inherited) { return inherited->Key() == value.Key(); });
        values.push_back(&value);
    }
}

std::shared_ptr<Definition> MakeDefinition(const Node& entry, const std::vector<const Node*>& values) {
    for (const Node* value : values) {
        if (value->Key() != "type") continue;
        for (const auto& [type, info] : Classes()) {
            // An abstract class has no `make`, so naming one as the type is reported as unknown.
            if (info.name == value->AsText() && info.make) return info.make();
        }
        value->Fail(fmt::format("unknown definition type '{}'", value->AsText()));
    }
    entry.Fail("'type' is missing");
}

void ReadValues(Definition& definition, const std::vector<const Node*>& values) {
    ReadContext context;
    for (const Node* value : values) {
        if (Contains(kOwnKeys, value->Key())) continue;
        const Field* field = FindField(FieldsOf(definition), value->Key());
        if (!field)
            value->Fail(fmt::format("{} has no field '{}'", ClassName(typeid(definition)), value->Key()));
        // Placeholders are filled per definition, so an inherited value with "$key" yields the
        // heir's key, not the base's.
        const Node filled =
            value->Replaced("$name", LastSegment(definition.Key())).Replaced("$key", definition.Key());
        field->type->read(field->In(&definition), filled, context);
    }
}

bool IsAbstract(const std::string& key) {
    // Asks the entry itself, not the inherited values, so an heir of an abstract entry is not
    // abstract unless it says so.
    return Catalogue::Entry(kFolder, key)["abstract"].BoolOr(false);
}

std::shared_ptr<Resource> LoadDefinition(const std::string& name) {
    const std::type_info& family = Catalogue::FamilyOf<Definition>();
    const std::string key = FullKey(name);
    if (key.empty() || IsAbstract(key)) return nullptr;
    // Goes back through the catalogue under the full key, so that a short name and the full key
    // lead to the same object.
    if (key != name) return Catalogue::LoadResource(family, key);

    const Node& entry = Catalogue::Entry(kFolder, key);
    std::vector<const Node*> values;
    CollectValues(key, values);
    const std::shared_ptr<Definition> definition = MakeDefinition(entry, values);
    // Must come before `ReadValues`: a field may load a definition that refers back to this key,
    // which would otherwise start loading it again.
    Catalogue::Announce(family, key, definition);
    try {
        ReadValues(*definition, values);
        definition->OnLoaded(entry);
    } catch (const ContentError&) {
        // Withdraws the half-read object, so that later loads do not find it.
        Catalogue::Announce(family, key, nullptr);
        throw;
    }
    return definition;
}

std::vector<std::string> DefinitionKeys() {
    std::vector<std::string> keys = Catalogue::EntryKeys(kFolder);
    std::erase_if(keys, IsAbstract);
    return keys;
}

void CheckRequiredFields(ContentProblems& problems) {
    for (const Asset<Definition>& definition : Catalogue::LoadAll<Definition>()) {
        // Classes are tested one by one, as each brings its own list of required fields; one
        // definition can thus give several problems.
        for (const DefinitionClass* type : Lineage(*definition)) {
            const std::string_view field = type->FirstEmptyRequired(definition.Peek(), FieldsOf(*definition));
            if (field.empty()) continue;
            const std::string place = Catalogue::Entry(kFolder, definition->Key()).Place();
            problems.push_back(fmt::format("{}: {} needs '{}'", place, type->name, field));
        }
    }
}

}  // namespace

REGISTER_LOADER(Definition, LoadDefinition, DefinitionKeys)
REGISTER_CHECK(CheckRequiredFields)

std::shared_ptr<Definition> Definition::Clone() const {
    return ClassOf(typeid(*this)).clone(*this);
}

bool AddDefinitionClass(DefinitionClass info) {
    const std::type_info& type = *info.type;
    // The first registration of a class stays; a second one changes nothing and returns false.
    return Classes().emplace(type, info).second;
}

// Overwrites the fields with those of a newly made object, so references held in them are dropped.
// The empty copy map leaves references as they are.
void Catalogue::ReleaseDefinition(Definition& definition) {
    const auto found = Classes().find(typeid(definition));
    if (found != Classes().end())
        CopyFields(&definition, found->second.make().get(), FieldsOf(definition), {});
}

}  // namespace gm
