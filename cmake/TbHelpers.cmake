# Adds base/<dir> for every listed dir that has a CMakeLists.txt, so folders can land one at a time.
function(tb_add_existing_subdirs base)
  foreach(dir IN LISTS ARGN)
    # TB_ONLY (a list of folder names) lets one folder be built while others are half-written.
    if(DEFINED TB_ONLY AND NOT dir STREQUAL "core" AND NOT dir STREQUAL "tools" AND NOT dir IN_LIST TB_ONLY)
      continue()
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/${base}/${dir}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${base}/${dir} ${CMAKE_BINARY_DIR}/${base}/${dir})
    endif()
  endforeach()
endfunction()

# tb_add_library(name SOURCES ... LIBS ...): one static library per folder, include root is src/.
function(tb_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# tb_add_test(name SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
function(tb_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # The environment is set once the tests are known: gtest_discover_tests would split a value
  # holding several entries into separate properties.
  tb_test_home(${name} home)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${script}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${home}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Folders of a test's own in place of the player's: data, configuration (holding a settings file
# whose addresses are all empty) and pictures. Sets out_env to the environment entries.
function(tb_test_home name out_env)
  string(MAKE_C_IDENTIFIER "${name}" dir)
  set(home ${CMAKE_BINARY_DIR}/test-homes/${dir})
  file(MAKE_DIRECTORY ${home}/data ${home}/config/tailorbird ${home}/pictures)
  configure_file(${CMAKE_SOURCE_DIR}/tests/support/offline-settings.json
    ${home}/config/tailorbird/settings.json COPYONLY)
  set(${out_env} "XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_PICTURES_DIR=${home}/pictures"
    PARENT_SCOPE)
endfunction()

# Gives every test that add_test made in the calling folder a home of its own; each folder with
# such tests calls it at its end (tests.stay_on_this_machine finds one that does not).
function(tb_isolate_tests_here)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    tb_test_home(${test} env)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${env})
  endforeach()
endfunction()

# The settings every test gives the game: every address empty, so nothing reaches past this machine.
set(TB_OFFLINE_SETTINGS ${CMAKE_SOURCE_DIR}/tests/support/offline-settings.json)

# tb_game_script_test(NAME SCRIPT SETTINGS [GAME ARGS...]): the game headless playing SCRIPT from a
# fresh data folder with the SETTINGS file; the folder's tb_isolate_tests_here() gives it its homes.
function(tb_game_script_test name script settings)
  string(MAKE_C_IDENTIFIER "${name}" dir)
  set(data ${CMAKE_CURRENT_BINARY_DIR}/${dir}-data)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf \"$1\" && shift && exec \"$@\"" sh ${data}
            $<TARGET_FILE:tailorbird> --headless --data-dir ${data}
            --settings ${settings} --script ${script} ${ARGN}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
