#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

class Playtest;

/// A line of a script is wrong, or did not hold.
class PlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The words of a line that follow its own name. Asking for the wrong kind throws `PlayError`.
struct LineWords {
    std::vector<std::string> words;

    int Count() const { return int(words.size()); }
    const std::string& operator[](int index) const;
    float Number(int index) const;
    float NumberOr(int index, float otherwise) const { return index < Count() ? Number(index) : otherwise; }
    int WholeNumber(int index) const;
    /// The words from `index` on, joined by spaces.
    std::string Rest(int index) const;
};

/// One kind of script line. In `usage` the leading lower-case words are its name and the others its
/// arguments; those in [brackets] are optional, and "..." stands for any more.
struct LineKind {
    std::string_view usage;
    void (*run)(Playtest& game, const LineWords& arguments);
};

/// Any file of this folder may add lines: `const bool kAdded = AddScriptLines({{"dance SECONDS", Dance}});`
bool AddScriptLines(const std::vector<LineKind>& kinds);
/// One usage per line, sorted.
std::string ScriptLineUsages();

struct ScriptLine {
    /// "FILE:LINE: the line as written"
    std::string place;
    LineKind kind;
    LineWords arguments;
};

/// Throws `PlayError` for an unknown line or a wrong number of words.
std::vector<ScriptLine> ParseScript(std::string_view text, std::string_view fileName);

}  // namespace gm
