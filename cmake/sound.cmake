# Renders content/sound into share/gravemire/sound (docs/sound.md).
file(GLOB_RECURSE sound_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/sound/*")
set(sound_tools "${PROJECT_SOURCE_DIR}/tools/sound")
set(sound_folder "${PROJECT_BINARY_DIR}/share/gravemire/sound")

add_custom_command(
    OUTPUT "${PROJECT_BINARY_DIR}/sounds.stamp"
    COMMAND "${sound_tools}/make-sounds" "${PROJECT_SOURCE_DIR}/content/sound" "${sound_folder}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${PROJECT_BINARY_DIR}/sounds.stamp"
    DEPENDS ${sound_sources} "${sound_tools}/make-sounds" "${sound_tools}/render-sound"
            "${sound_tools}/expand-recipes.awk"
    COMMENT "Making music and sound effects"
    VERBATIM)
add_custom_target(gravemire-sound ALL DEPENDS "${PROJECT_BINARY_DIR}/sounds.stamp")

install(DIRECTORY "${sound_folder}" DESTINATION share/gravemire FILES_MATCHING PATTERN "*.ogg")
