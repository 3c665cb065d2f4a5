# The fuzz targets (<name>.cpp and corpus/<name>/ each), their further sources and the libraries
# each one links. Read by the libFuzzer build in this folder and by the corpus replay of the
# ordinary build.
set(FUZZ_TARGETS fuzz_reply_parse fuzz_reply_handler)
set(fuzz_reply_parse_LIBRARIES protocol)
set(fuzz_reply_handler_SOURCES HandlerHarness.cpp)
set(fuzz_reply_handler_LIBRARIES core)

# Compiled with coverage feedback in the libFuzzer build, so that mutations are guided through
# the code under test.
set(FUZZ_INSTRUMENTED_LIBRARIES base protocol net core)
