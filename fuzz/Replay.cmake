# Replays every committed corpus through its fuzz target, built with the ordinary compiler and no
# libFuzzer, so that the normal test run keeps each input the fuzzers once found interesting.
add_library(fuzz_replay_main OBJECT ReplayMain.cpp)

foreach(target IN LISTS FUZZ_TARGETS)
    add_executable(${target}_replay ${target}.cpp ${${target}_SOURCES})
    target_link_libraries(${target}_replay PRIVATE fuzz_replay_main ${${target}_LIBRARIES})
    add_test(NAME ${target}_replay
             COMMAND ${target}_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${target})
    set_tests_properties(${target}_replay PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
endforeach()
