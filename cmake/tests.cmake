include(GoogleTest)

# Scenes and templates that exist only for the tests.
gravemire_link_into_share(tests/content test-content)

gravemire_layer(test_support FOLDERS tests/support ON playtest)
target_include_directories(test_support PUBLIC tests)
target_link_libraries(test_support PUBLIC GTest::gmock PkgConfig::SDL)
target_precompile_headers(test_support PRIVATE <gmock/gmock.h>)
target_compile_options(test_support PRIVATE ${GRAVEMIRE_FLAGS_tests})

# One program for each folder of tests: tests/game/combat becomes test-game-combat.
# Every case runs in a process of its own, so the game's static state starts fresh.
file(GLOB_RECURSE test_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} tests/*_test.cpp)
foreach(file IN LISTS test_files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REGEX REPLACE "^tests" "test" program ${folder})
    string(REPLACE "/" "-" program ${program})
    if(NOT TARGET ${program})
        add_executable(${program})
        target_link_libraries(${program} PRIVATE test_support GTest::gtest_main)
        target_precompile_headers(${program} REUSE_FROM test_support)
        target_compile_options(${program} PRIVATE ${GRAVEMIRE_FLAGS_tests})
        add_dependencies(${program} gravemire-sound gravemire-server)
        # A co-op test is several processes that must keep up with real time.
        set(cores 1)
        if(program STREQUAL "test-coop")
            set(cores 3)
        endif()
        gtest_discover_tests(${program} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES PROCESSORS ${cores})
    endif()
    target_sources(${program} PRIVATE ${file})
endforeach()

target_link_libraries(test-server PRIVATE server)
# The other players of these tests.
add_dependencies(test-coop gravemire-playtest)

add_test(NAME sources COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-sources)
add_test(NAME content COMMAND gravemire --check-content)

# Screenshots land in the build folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/shots)
file(GLOB_RECURSE play_scripts CONFIGURE_DEPENDS tests/play/*.play)
foreach(script IN LISTS play_scripts)
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME play.${name} COMMAND gravemire-playtest ${script} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/shots)
endforeach()
