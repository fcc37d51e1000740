#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// Remembers which hand-placed objects are used up, for when the same floor is entered again.
class TempSavingManager : public Component {
public:
    struct TempSavingObject {
        /// Unique on the floor.
        std::string key;
        Ref<SceneObject> go;
        /// Also disables the usable object that `go` is or lies in.
        bool useDelayForUO = false;
        FIELDS(key, go, useDelayForUO)
    };

    std::vector<TempSavingObject> objects;
    FIELDS(objects)

    /// Stores the marks; called when the floor is left.
    void OnDestroyFunction();
    /// Forgets the marks of the floor that was last entered again.
    static void ClearMarks();

    void OnCreated() override;
    void OnStart() override;

private:
    void RestoreMarks();

    bool enteredAgain_ = false;
};

}  // namespace gm
