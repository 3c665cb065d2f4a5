# libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer. Run them with
# fuzz/run-fuzzers; the ordinary build replays their corpora (Replay.cmake).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BUILD_FUZZERS needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

set(FUZZ_COVERAGE -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_SOURCE_DIR}/coverage-ignore.txt)

# Everything else that links these libraries (tests, tools) gets the sanitizer runtimes too.
foreach(library IN LISTS FUZZ_INSTRUMENTED_LIBRARIES)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_COVERAGE}
                                              ${FUZZ_SANITIZERS})
    target_link_options(${library} INTERFACE ${FUZZ_SANITIZERS})
endforeach()

# fuzz/run-fuzzers runs every target listed here, one name a line.
list(JOIN FUZZ_TARGETS "\n" fuzz_target_lines)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/targets.txt "${fuzz_target_lines}\n")

add_custom_target(fuzzers)
foreach(target IN LISTS FUZZ_TARGETS)
    add_executable(${target} ${target}.cpp ${${target}_SOURCES})
    # The target's own checks and script decoding are not the code under test: no coverage.
    target_compile_options(${target} PRIVATE ${FUZZ_SANITIZERS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
    target_link_libraries(${target} PRIVATE ${${target}_LIBRARIES})
    add_dependencies(fuzzers ${target})
endforeach()
