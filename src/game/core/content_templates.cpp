/*
 * Lists the concrete templates for the content checks and says where their problems are reported.
 */
#include "game/core/content_templates.h"

#include "engine/content/content_check.h"

namespace gm {

std::vector<Ref<SceneObject>> AllTemplates() {
    std::vector<Ref<SceneObject>> all;
    ContentProblems ignored;
    for (const std::string& key : Catalogue::List("templates")) {
        if (Catalogue::File("templates", key)["abstract"].BoolOr(false)) continue;
        // A template that fails to load leaves its problem in `ignored`, and the rest still get
        // listed.
        CollectProblem(ignored, [&] { all.push_back(Scene::Template(key)); });
    }
    std::erase(all, Ref<SceneObject>());
    return all;
}

std::string PlaceOf(const SceneObject& original) {
    return "templates/" + original.TemplateKey() + ".yaml:1: ";
}

}  // namespace gm
