/*
 * Keeps the table of line kinds and turns script text into lines that are ready to run.
 * AddScriptLines fills the table; ParseScript splits each line into words, picks a kind by its
 * name, checks the word count against the usage and keeps the rest as arguments. The usage text is
 * thus both the help and the grammar. Kinds must be added before a script that uses them is
 * parsed.
 */
#include "playtest/script.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "engine/base/strings.h"

namespace gm {
namespace {

// A static inside the function is built on first use, so initialisers in other files can add lines
// in whatever order they run.
std::vector<LineKind>& Kinds() {
    static std::vector<LineKind> kinds;
    return kinds;
}

/// Double quotes keep spaces in a word, and a word that starts with # begins a comment.
std::vector<std::string> Words(std::string_view line) {
    std::istringstream stream{std::string(line)};
    std::vector<std::string> words;
    // The # is looked for before the quotes are taken off, so "#1" in quotes is a word while a
    // bare #1 ends the line.
    for (std::string word; (stream >> std::ws).peek() != '#' && stream >> std::quoted(word);)
        words.push_back(word);
    return words;
}

// The name ends at the first word that does not start with a lower-case letter: "dance SECONDS"
// gives just "dance".
std::vector<std::string> NameOf(const LineKind& kind) {
    std::vector<std::string> words = Words(kind.usage);
    words.erase(std::ranges::find_if(words, [](const std::string& word) { return !std::islower(word[0]); }),
                words.end());
    return words;
}

/// The kind with the longest name that the line starts with.
const LineKind* FindKind(const std::vector<std::string>& words) {
    const LineKind* best = nullptr;
    for (const LineKind& kind : Kinds()) {
        const auto name = NameOf(kind);
        const bool matches =
            name.size() <= words.size() && std::equal(name.begin(), name.end(), words.begin());
        // With equally long names, the kind that was added first stays.
        if (matches && (!best || name.size() > NameOf(*best).size())) best = &kind;
    }
    return best;
}

// Counts the name's words too. "dance SECONDS [TIMES]" would need at least the 2 words before the
// bracket and take at most 3; with "..." there is no upper limit.
bool Fits(std::string_view usage, std::size_t wordCount) {
    const bool isOpenEnded = usage.find("...") != std::string_view::npos;
    return wordCount >= Words(usage.substr(0, usage.find('['))).size() &&
           (isOpenEnded || wordCount <= Words(usage).size());
}

}  // namespace

const std::string& LineWords::operator[](int index) const {
    if (index >= Count()) throw PlayError("a word is missing");
    return words[index];
}

float LineWords::Number(int index) const {
    if (const auto number = ParseFloat((*this)[index])) return *number;
    throw PlayError("'" + words[index] + "' is not a number");
}

int LineWords::WholeNumber(int index) const {
    if (const auto number = ParseInt((*this)[index])) return *number;
    throw PlayError("'" + words[index] + "' is not a whole number");
}

// An index past the end gives an empty string instead of throwing.
std::string LineWords::Rest(int index) const {
    return Join({words.begin() + std::min(index, Count()), words.end()}, " ");
}

bool AddScriptLines(const std::vector<LineKind>& kinds) {
    Kinds().insert(Kinds().end(), kinds.begin(), kinds.end());
    return true;
}

std::string ScriptLineUsages() {
    std::vector<std::string> usages;
    for (const LineKind& kind : Kinds()) usages.emplace_back(kind.usage);
    std::ranges::sort(usages);
    return Join(usages, "\n");
}

std::vector<ScriptLine> ParseScript(std::string_view text, std::string_view fileName) {
    std::vector<ScriptLine> lines;
    int number = 0;
    for (const std::string& written : Split(text, '\n')) {
        // Counted before blank lines are skipped, so that the number matches the file.
        const std::string place = fmt::format("{}:{}: {}", fileName, ++number, Trim(written));
        std::vector<std::string> words = Words(written);
        if (words.empty()) continue;
        const LineKind* kind = FindKind(words);
        if (!kind) throw PlayError(place + ": unknown line (--help lists them)");
        if (!Fits(kind->usage, words.size()))
            throw PlayError(fmt::format("{}: expected '{}'", place, kind->usage));
        // From here on, index 0 is the first argument and no longer part of the name.
        words.erase(words.begin(), words.begin() + std::ssize(NameOf(*kind)));
        lines.push_back({place, *kind, {std::move(words)}});
    }
    return lines;
}

}  // namespace gm
