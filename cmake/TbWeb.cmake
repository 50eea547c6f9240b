# The browser build: configured with emcmake against the libraries tools/web/build-deps.sh made
# (TB_WEB_PREFIX) and the art a native build generated (TB_WEB_ASSETS). The find modules in
# cmake/web/ hand those libraries to the folders under the same target names the desktop uses.
set(TB_WEB_PREFIX "" CACHE PATH "the web libraries (include/, lib/) made by tools/web/build-deps.sh")
set(TB_WEB_ASSETS "" CACHE PATH "the generated assets folder of a native build")
if(NOT IS_DIRECTORY "${TB_WEB_PREFIX}/lib")
  message(FATAL_ERROR "TB_WEB_PREFIX must name the folder tools/web/build-deps.sh printed")
endif()
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/web)
set(TB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TB_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TB_ASSET_DIR ${TB_WEB_ASSETS} CACHE INTERNAL "generated assets")

# Threads for the decoding workers and the picture writer (pages need COOP/COEP for them);
# exceptions, which the JSON reader relies on; tail calls, which routines hand over with.
add_compile_options(-pthread -fexceptions -mtail-call)
add_link_options(-pthread -fexceptions)
# libc++ 13 lacks a few C++20 pieces the game uses; the build fills them in.
include_directories(SYSTEM ${TB_WEB_PREFIX}/include/cxx20)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/cxx20-gaps.h")
include_directories(SYSTEM ${TB_WEB_PREFIX}/include)

function(tb_web_library name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libs)
    foreach(l IN LISTS A_LIBS)
      list(APPEND libs ${TB_WEB_PREFIX}/lib/${l})
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
      INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_PREFIX}/include;${A_INCLUDES}"
      INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
  endif()
endfunction()
