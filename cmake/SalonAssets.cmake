# The default asset pack: tools/make_assets.py builds it from assets/ into the build tree, beside the
# desktop program (app/assets is where the program looks when no asset root is given).
# Debian's own interpreter when there is one; the generator needs only its standard library and libpng (which
# it reads trimmed pictures with).
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(tool rsvg-convert sox lame espeak-ng)
  find_program(SALON_TOOL_${tool} ${tool})
  if(NOT SALON_TOOL_${tool})
    message(FATAL_ERROR "The asset generator needs ${tool}: run tools/setup.sh")
  endif()
endforeach()

set(SALON_ASSET_DIR ${CMAKE_BINARY_DIR}/app/assets CACHE INTERNAL "The generated asset pack")
set(SALON_ASSET_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)

# Every committed source and the generator itself: a change to any of them makes the pack again.
file(GLOB_RECURSE salon_asset_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*
  ${CMAKE_SOURCE_DIR}/tools/make_assets.py
  ${CMAKE_SOURCE_DIR}/tools/assetgen/*.py)
list(FILTER salon_asset_sources EXCLUDE REGEX "/__pycache__/")
# The list itself, rewritten only when it changes: a removed source makes the pack again too.
set(salon_asset_list ${CMAKE_BINARY_DIR}/assets.sources)
string(REPLACE ";" "\n" salon_asset_lines "${salon_asset_sources}")
file(CONFIGURE OUTPUT ${salon_asset_list} CONTENT "${salon_asset_lines}\n")

add_custom_command(OUTPUT ${SALON_ASSET_STAMP}
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/tools/make_assets.py
    --source ${CMAKE_SOURCE_DIR}/assets --out ${SALON_ASSET_DIR} --stamp ${SALON_ASSET_STAMP}
  DEPENDS ${salon_asset_sources} ${salon_asset_list}
  COMMENT "Making the asset pack in ${SALON_ASSET_DIR}"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${SALON_ASSET_STAMP})

# The program and the test programs are made after the pack and are told where it is. Run at the end
# of the top directory, when the targets of the sub-directories exist.
function(salon_wire_assets)
  foreach(target salon salon_test_support)
    if(TARGET ${target})
      add_dependencies(${target} assets)
      target_compile_definitions(${target} PUBLIC SALON_ASSET_DIR="${SALON_ASSET_DIR}")
    endif()
  endforeach()
  if(TARGET salon_test_support)
    # The generator's own tests run it on their fixture sources.
    target_compile_definitions(salon_test_support PUBLIC SALON_PYTHON="${Python3_EXECUTABLE}")
    # Fresh runs of the generator, many jobs at once and one job at a time, must give the same bytes as the
    # build's pack (and so as each other). The one-job run is split into slices (every sixth file of the
    # plan), each a test of its own, so that they run side by side and none takes long.
    set(slice_count 6)
    set(check_args
      ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/tests/assets/check_deterministic.py
      --generator ${CMAKE_SOURCE_DIR}/tools/make_assets.py --source ${CMAKE_SOURCE_DIR}/assets
      --pack ${SALON_ASSET_DIR})
    add_test(NAME asset_pack_deterministic_jobs8 COMMAND ${check_args} --jobs 8)
    # Started first: the longest of the tests.
    set_tests_properties(asset_pack_deterministic_jobs8 PROPERTIES TIMEOUT ${SALON_TEST_TIMEOUT} COST 1000)
    math(EXPR last_slice "${slice_count} - 1")
    foreach(k RANGE ${last_slice})
      math(EXPR n "${k} + 1")
      set(check asset_pack_deterministic_jobs1_slice${n}of${slice_count})
      add_test(NAME ${check} COMMAND ${check_args} --jobs 1 --slice ${k}/${slice_count})
      set_tests_properties(${check} PROPERTIES TIMEOUT ${SALON_TEST_TIMEOUT} COST 900)
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL salon_wire_assets)
