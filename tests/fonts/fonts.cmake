# The font tests compare our reader with FreeType's, and check our stroke
# font against the Hershey conversion of the font tool.
if(TARGET fon_freetype_test)
  target_link_libraries(fon_freetype_test PRIVATE PkgConfig::FREETYPE)
endif()
if(TARGET fon_vector_test)
  target_sources(fon_vector_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/fonts/hershey_font.cpp)
  target_include_directories(fon_vector_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/fonts)
  target_compile_definitions(fon_vector_test PRIVATE VELMORAN_HERSHEY_FONT="${VELMORAN_HERSHEY_FONT}")
endif()

# The reader's fuzz target, built with clang's libFuzzer when it is there,
# runs for a bounded time from a seed corpus of our own font files. New
# inputs it finds stay in build/fuzz/corpus.
find_program(VELMORAN_CLANGXX NAMES clang++ clang++-14)
if(VELMORAN_CLANGXX)
  set(FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
  file(MAKE_DIRECTORY ${FUZZ_DIR})
  file(WRITE ${FUZZ_DIR}/probe.cpp
    "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(COMMAND ${VELMORAN_CLANGXX} -fsanitize=fuzzer,address ${FUZZ_DIR}/probe.cpp -o ${FUZZ_DIR}/probe
    RESULT_VARIABLE FUZZ_PROBE OUTPUT_QUIET ERROR_QUIET)
endif()
if(VELMORAN_CLANGXX AND FUZZ_PROBE EQUAL 0)
  set(FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/fon_read_fuzz.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/fon_read.cpp ${CMAKE_SOURCE_DIR}/src/platform/fon_face.cpp)
  set(FUZZER ${FUZZ_DIR}/fon_read_fuzz)
  add_custom_command(OUTPUT ${FUZZER}
    COMMAND ${VELMORAN_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR}/src ${FUZZ_SOURCES} -o ${FUZZER}
    DEPENDS ${FUZZ_SOURCES} ${CMAKE_SOURCE_DIR}/src/platform/fon_read.h ${CMAKE_SOURCE_DIR}/src/platform/fon_face.h
    COMMENT "Building the font reader's fuzz target with clang")
  add_custom_target(fon_read_fuzz ALL DEPENDS ${FUZZER})
  add_test(NAME fon_read_fuzz
    COMMAND sh -c "mkdir -p corpus && cp ${VELMORAN_GAME_DIR}/*.FON corpus/ && exec ${FUZZER} -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus"
    WORKING_DIRECTORY ${FUZZ_DIR})
  set_tests_properties(fon_read_fuzz PROPERTIES TIMEOUT 120)
else()
  # A fuzz test that cannot be built fails rather than vanishes.
  add_test(NAME fon_read_fuzz
    COMMAND sh -c "echo 'fon_read_fuzz: no clang++ with libFuzzer (packages clang, libclang-rt-14-dev)' >&2; exit 1")
endif()
