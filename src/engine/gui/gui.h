#pragma once

// The whole interface in one include, for the .cpp of a screen.

#include "engine/gui/canvas.h"
#include "engine/gui/controls.h"
#include "engine/gui/dropdown.h"
#include "engine/gui/interface.h"
#include "engine/gui/layouts.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/text_field.h"
#include "engine/gui/texts.h"
