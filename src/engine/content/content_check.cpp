/*
 * Gathers into one list what loading the resources and running the registered checks throws, with
 * each load and check run through `CollectProblem` so that a failure in one does not stop the
 * next.
 */
#include "engine/content/content_check.h"

#include "engine/base/lists.h"
#include "engine/content/catalogue_state.h"

namespace gm {
namespace {

// A static inside the function exists by its first use, so checks can register from the static
// initialisers of other files, whatever their order.
std::vector<void (*)(ContentProblems&)>& Checks() {
    static std::vector<void (*)(ContentProblems&)> checks;
    return checks;
}

void LoadEveryResource(ContentProblems& problems) {
    for (const std::type_info* family : Catalogue::Families()) {
        // The outer call catches a family whose keys cannot be listed; the inner one keeps a
        // broken key from hiding the keys after it.
        CollectProblem(problems, [&] {
            for (const std::string& key : Catalogue::ResourceKeys(*family)) {
                CollectProblem(problems, [&] { Catalogue::LoadResource(*family, key); });
            }
        });
    }
}

}  // namespace

ContentProblems CheckContent() {
    ContentProblems found;
    LoadEveryResource(found);
    for (const auto check : Checks()) CollectProblem(found, [&] { check(found); });

    // A broken file is met again through everything that refers to it.
    ContentProblems problems;
    for (std::string& problem : found) {
        if (!Contains(problems, problem)) problems.push_back(std::move(problem));
    }
    return problems;
}

void CollectProblem(ContentProblems& problems, const std::function<void()>& check) {
    try {
        check();
    } catch (const std::exception& error) {
        problems.emplace_back(error.what());
    }
}

bool AddContentCheck(void (*check)(ContentProblems&)) {
    Checks().push_back(check);
    return true;
}

}  // namespace gm
