#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gm {

/// Each line reads "file:line: reason".
using ContentProblems = std::vector<std::string>;

/// Loads every resource, template and scene, and runs every registered check. Needs a living `Engine`.
ContentProblems CheckContent();

/// Runs one check; what it throws becomes a problem.
void CollectProblem(ContentProblems& problems, const std::function<void()>& check);

bool AddContentCheck(void (*check)(ContentProblems&));

}  // namespace gm

/// Adds a `void(ContentProblems&)` to the content check; it may also throw `ContentError`.
#define REGISTER_CHECK(check) [[maybe_unused]] static const bool kRuns##check = ::gm::AddContentCheck(check);
