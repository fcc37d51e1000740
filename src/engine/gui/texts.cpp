/*
 * Finds texts by key and language, and writes numbers the way the current language does. The table
 * is filled from the catalogue on the first lookup and also holds the current language and the
 * unknown keys. `Tr` notes an unknown key and then goes through `Texts::In`, which notes nothing.
 * The content check walks the same files and compares their entries with the table.
 */
#include "engine/gui/texts.h"

#include <array>
#include <unordered_map>

#include "engine/content/content_check.h"
#include "engine/core.h"
#include "engine/gui/text.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

constexpr char kFolder[] = "text";
// Indexed by the value of `Language`, so both must keep the same order.
constexpr std::array kLanguageCodes = {"en", "ru"};

/// The entries of all text files. They point into the catalogue, which keeps its files for good.
class TextTable : public System {
public:
    Language language = Language::english;
    std::vector<std::string> missingKeys;

    const Node* Find(std::string_view key) {
        if (!loaded_) Load();
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : found->second;
    }

private:
    void Load() {
        loaded_ = true;
        for (const std::string& file : Catalogue::List(kFolder)) {
            // `emplace` keeps the first entry of a key and ignores later ones, which `CheckEntry`
            // relies on to find duplicates.
            for (const Node& entry : Catalogue::File(kFolder, file).Entries())
                entries_.emplace(entry.Key(), &entry);
        }
    }

    std::unordered_map<std::string_view, const Node*> entries_;
    bool loaded_ = false;
};

void CheckEntry(const Node& entry) {
    entry.AllowKeys({"en", "ru"});
    for (const char* code : kLanguageCodes) {
        // A missing text and an empty one fail alike.
        if (entry[code].TextOr("").empty())
            entry.Fail(fmt::format("the text {} lacks \"{}\"", entry.Key(), code));
    }
    const Node& first = *GetSystem<TextTable>().Find(entry.Key());
    // Compares addresses: another entry under this key means that the table met that one first.
    if (&first != &entry) entry.Fail(fmt::format("the text {} is also at {}", entry.Key(), first.Place()));
}

void CheckTexts(ContentProblems& problems) {
    for (const std::string& file : Catalogue::List(kFolder)) {
        for (const Node& entry : Catalogue::File(kFolder, file).Entries()) {
            // Caught per entry, so that the check goes on after a bad one.
            try {
                CheckEntry(entry);
            } catch (const ContentError& error) {
                problems.push_back(error.what());
            }
        }
    }
}

}  // namespace

REGISTER_SYSTEM(TextTable, 0)
REGISTER_CHECK(CheckTexts)

const std::string& Tr(std::string_view key) {
    auto& table = GetSystem<TextTable>();
    // A key is listed once until `TakeMissingKeys` empties the list; the empty key is not listed.
    if (!key.empty() && !table.Find(key) && !Contains(table.missingKeys, key))
        table.missingKeys.emplace_back(key);
    return Texts::In(table.language, key);
}

namespace Texts {

bool Has(std::string_view key) {
    return GetSystem<TextTable>().Find(key) != nullptr;
}

const std::string& In(Language language, std::string_view key) {
    // Static, because the function returns a reference to it.
    static const std::string kNone;
    const Node* entry = GetSystem<TextTable>().Find(key);
    if (!entry) return kNone;
    const Node& text = (*entry)[kLanguageCodes[ToInt(language)]];
    return text ? text.AsText() : kNone;
}

Language CurrentLanguage() {
    return GetSystem<TextTable>().language;
}

void SetLanguage(Language language) {
    // The new language is stored before the labels are told, and setting the same one again leaves
    // them alone.
    if (std::exchange(GetSystem<TextTable>().language, language) == language) return;
    for (const Ref<Text>& label : Scene::FindAll<Text>()) label->FollowLanguage();
}

std::string Pick(std::string_view english, std::string_view russian) {
    return std::string(CurrentLanguage() == Language::russian ? russian : english);
}

std::string Grouped(long long value) {
    constexpr long long kPaddedBelow = 10;
    const std::string pad = value > -kPaddedBelow && value < kPaddedBelow ? "0" : "";
    const std::string text = GroupedText(value, Pick(",", " "));
    // The sign is taken off and put back so that the zero lands behind it: -5 becomes "-05", 5
    // becomes "05".
    return value < 0 ? "-" + pad + text.substr(1) : pad + text;
}

std::string Counter(long long value) {
    constexpr long long kFirstGrouped = 10;
    // Negative values take the plain path too: -1200 gives "-1200".
    return value < kFirstGrouped ? std::to_string(value) : Grouped(value);
}

std::vector<std::string> TakeMissingKeys() {
    return std::exchange(GetSystem<TextTable>().missingKeys, {});
}

}  // namespace Texts
}  // namespace gm
