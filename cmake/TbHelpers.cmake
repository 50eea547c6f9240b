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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
