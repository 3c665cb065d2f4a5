# Everything below the front-ends alone: base, protocol, net and core with their unit tests, no
# Qt. This is what builds for Windows (cmake/mingw-w64-x86_64.cmake) and runs there or under wine;
# the cross build has no Qt anywhere, so a toolkit include in these folders fails it.
add_subdirectory(base)
add_subdirectory(net)
add_subdirectory(protocol)
add_subdirectory(core)
add_subdirectory(cli)

if(BUILD_TESTING)
    enable_testing()
    # A cross build has no installed GoogleTest for its target, so it builds the sources.
    set(GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources for cross builds")
    if(CMAKE_CROSSCOMPILING)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
        add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
        # Its own code is not held to the project's warnings.
        set_target_properties(gtest gtest_main gmock gmock_main PROPERTIES COMPILE_OPTIONS "")
    else()
        find_package(GTest REQUIRED)
    endif()
    include(GoogleTest)
    add_subdirectory(tests/unit)
endif()

if(WIN32)
    add_subdirectory(win)
    add_subdirectory(packaging/windows)
    add_subdirectory(bench/win)
endif()
if(WIN32 AND BUILD_TESTING)
    add_subdirectory(tests/system/win)
    add_subdirectory(tests/unit/win)
endif()
