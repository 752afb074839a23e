# Helpers that turn the source tree's folders into targets.

# A test's CTest timeout only guards against a hang: far above the slowest test's time in the sanitizer
# build on a machine busy with other builds (tests step game time by frames and never wait for the clock).
set(SALON_TEST_TIMEOUT 600)

# One GoogleTest program for every folder of tests below DIR that holds *Test.cpp files.
# Its cases run as separate CTest tests so that `ctest -j` spreads them over the cores.
function(salon_add_test_folder DIR)
  file(GLOB sources CONFIGURE_DEPENDS ${DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${DIR})
  string(REPLACE "/" "_" name "${rel}")
  set(target test_${name})
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${target} PRIVATE salon_test_support ${ARGN})
  # Tests of the platform itself, and of the asset pack's fonts, reach its private headers.
  if(rel MATCHES "^(platform|assets)(/|$)")
    target_link_libraries(${target} PRIVATE platform_internals)
  endif()
  # Tests of the effect and logic library, and of the studios, create classes by name: they need every registration the
  # game's static initialisers make, so the game is linked whole-archive there.
  if(rel MATCHES "^Classes/(Component/(runtimeLibs/tool_effect|effect)|depends/module/makeup|Scene)(/|$)")
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_game WHOLE_ARCHIVE)
  endif()
  gtest_discover_tests(${target} TEST_LIST ${target}_TESTS DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT ${SALON_TEST_TIMEOUT})
  # The discovered cases get the environment from a file CTest reads after discovery: passed through
  # gtest_discover_tests' PROPERTIES, a list of variables would be split and all but the first lost.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_env.cmake)
  file(WRITE ${env_file}
    "set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${SALON_TEST_ENVIRONMENT}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# A fuzz target: its corpus is replayed by a plain driver in every CTest run (normal and sanitizer
# builds alike); with SALON_FUZZ and clang it is also built as a libFuzzer program (target `fuzzers`).
#   salon_add_fuzz_target(NAME SOURCE CORPUS LINK libs... [ASSETS])
# In the fuzz build every library is compiled with coverage and both sanitizers (see the top
# CMakeLists.txt). ASSETS: the program is told where the default asset pack is (SALON_FUZZ_ASSET_DIR),
# so that what it reads can reach the pack's fonts.
function(salon_add_fuzz_target NAME SOURCE CORPUS)
  cmake_parse_arguments(FUZZ "ASSETS" "" "LINK" ${ARGN})
  add_executable(${NAME}_replay ${SOURCE} ${CMAKE_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
  set(programs ${NAME}_replay)
  add_test(NAME ${NAME}_corpus COMMAND ${NAME}_replay ${CORPUS})
  set_tests_properties(${NAME}_corpus PROPERTIES ENVIRONMENT "${SALON_TEST_ENVIRONMENT}")
  if(SALON_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${NAME}_fuzzer ${SOURCE})
    target_link_options(${NAME}_fuzzer PRIVATE -fsanitize=fuzzer)
    list(APPEND programs ${NAME}_fuzzer)
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${NAME}_fuzzer)
  endif()
  foreach(program ${programs})
    # The readers under test are the platform's internals.
    target_link_libraries(${program} PRIVATE ${FUZZ_LINK} platform_internals)
    if(FUZZ_ASSETS)
      add_dependencies(${program} assets)
      target_compile_definitions(${program} PRIVATE SALON_FUZZ_ASSET_DIR="${SALON_ASSET_DIR}")
    endif()
  endforeach()
endfunction()
