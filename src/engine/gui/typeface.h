#pragma once

namespace gm {

/// Vollkorn Bold, Lato Bold, Lato Black and Vollkorn Italic.
enum class Typeface { heading, body, number, italic };

}  // namespace gm
