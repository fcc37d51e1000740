#pragma once

namespace gm {

inline constexpr char kEditorScene[] = "EDITOR_Scene";
inline constexpr char kCustomMapScene[] = "CUSTOM_MAP";

namespace pref {
/// The JSON of the map that the play scene builds.
inline constexpr char kCustomMapData[] = "customMapDATA";
}  // namespace pref

/// The editor's switches.
struct EditorOptions {
    /// As the editor has them, or last had them.
    static EditorOptions Current;

    bool showGrid = true;
    bool autoupdateShadows = true;
    bool generateLight = false;
    bool wallsBorders = false;
    bool snapToGrid = false;
    bool checkObjColls = true;
};

inline EditorOptions EditorOptions::Current;

}  // namespace gm
