#pragma once

#include "playtest/report.h"

namespace gm {

/// For as long as the living engine runs, counts dying monsters as kills and dying heroes as deaths.
void CountCasualtiesInto(PlayRecord& record);

}  // namespace gm
