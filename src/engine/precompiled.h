#pragma once

// Compiled once for each layer. Nothing includes this: every file names what it uses.

#include <algorithm>
#include <deque>
#include <numeric>
#include <set>
#include <unordered_set>

#include "engine/core.h"
#include "engine/scene/engine.h"
