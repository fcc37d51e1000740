#pragma once

// What nearly every component needs, in one include.

#include "engine/base/color.h"
#include "engine/base/enum_names.h"
#include "engine/base/lists.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/content/catalogue.h"
#include "engine/content/definition.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
