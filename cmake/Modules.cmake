# One static library per source folder: citydrive_add_module(<target> <folder> DEPS <targets...>)
# Sources are globbed so a new .cpp in the folder joins the library without editing CMake.
function(citydrive_add_module target folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    # A folder with headers only (or none yet) still gives a target others can link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test program per tests/ folder, each CTest test labelled with the folder's own name
# (tests/platform/engine -> label "engine"), so `ctest -L engine` runs just that folder. The
# programs link the test support of their layer: the game's folders the game's (HeadlessEngine),
# the platform's folders the platform's (PlatformEngine, no game code linked), and a folder with
# ENGINE_SUPPORT only the engine's (BareEngine). The test presets run every test without a
# display or sound device.
function(citydrive_add_tests folder)
  cmake_parse_arguments(T "ENGINE_SUPPORT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  get_filename_component(label ${folder} NAME)
  # Platform packages also carry "platform", so tests/platform/audio and tests/audio can be told apart.
  if(folder MATCHES "^platform/")
    set(label "${label};platform")
  endif()
  string(REPLACE "/" "_" exe ${folder})
  set(exe "test_${exe}")
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  if(T_ENGINE_SUPPORT)
    set(support citydrive_testsupport_engine)
  elseif(folder MATCHES "^platform/")
    set(support citydrive_testsupport_platform)
  else()
    set(support citydrive_testsupport)
  endif()
  target_link_libraries(${exe} PRIVATE ${T_DEPS} ${support} GTest::gtest_main GTest::gmock)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS "${label}"
    DISCOVERY_TIMEOUT 60)
endfunction()
