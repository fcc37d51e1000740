#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm {

enum class Language { english, russian };

/// The text with that key in content/text, in the current language; empty for an unknown key.
const std::string& Tr(std::string_view key);

namespace Texts {

bool Has(std::string_view key);
const std::string& In(Language language, std::string_view key);

Language CurrentLanguage();
/// Every label that shows a key's text follows.
void SetLanguage(Language language);
/// For data that carries both of its texts.
std::string Pick(std::string_view english, std::string_view russian);

/// The game's grouped number pattern: thousands set apart by the language's separator ("1,100" in
/// English, "1 100" in Russian), and at least two digits ("05").
std::string Grouped(long long value);
/// A gold or gem counter: grouped from 10 on, plain digits below.
std::string Counter(long long value);

/// The unknown keys that `Tr` was asked for since this was last called.
std::vector<std::string> TakeMissingKeys();

}  // namespace Texts
}  // namespace gm
