#pragma once

#include <string>
#include <string_view>

namespace gm {

/// What strangers may call themselves, so that a name shows what it is and cannot pass for another's.
namespace PlayerNames {

/// Letters of one of the game's two alphabets, Latin or Cyrillic, digits, and single spaces, dots, hyphens
/// and underscores between them. Nothing invisible, nothing that turns the text around.
bool IsPlain(std::string_view name);
/// Without the characters that draw nothing or reorder the text, nor any bytes that are no UTF-8, with every
/// kind of space as a plain one, and the spaces at its ends trimmed.
std::string Visible(std::string_view name);
/// Alike for names that look alike by the standard table of confusable characters, in any case.
std::string LookAlikeKey(std::string_view name);

}  // namespace PlayerNames
}  // namespace gm
