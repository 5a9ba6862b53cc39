# Programs that the build runs, such as the resource generator and the glyph
# baker, must run on the build machine. Each is also a CMake project of its own,
# so that a cross build can make it with the build machine's compiler.
#
# zumbly_host_tool(<name> SOURCE_DIR <dir> BINARY_DIR <dir> OVERRIDE <cache variable>
#                  COMMAND <out variable> DEPENDS <out variable>)
#
# A native build adds the tool's folder as a subdirectory, whose target <name> is run.
# A cross build runs the program that the cache variable OVERRIDE names (one built
# beforehand) or, when that is empty, makes it in BINARY_DIR with ZUMBLY_HOST_CXX.
# COMMAND receives what to run in add_custom_command and DEPENDS what that command
# depends on: the tool's target and, where one is known, its file, so that the
# outputs are made again when the tool changes.
function(zumbly_host_tool name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;BINARY_DIR;OVERRIDE;COMMAND;DEPENDS" "" ${ARGN})
  foreach(required SOURCE_DIR BINARY_DIR OVERRIDE COMMAND DEPENDS)
    if(NOT ARG_${required})
      message(FATAL_ERROR "zumbly_host_tool(${name}): ${required} is required")
    endif()
  endforeach()

  if(NOT CMAKE_CROSSCOMPILING)
    add_subdirectory(${ARG_SOURCE_DIR} ${ARG_BINARY_DIR})
    set(${ARG_COMMAND} ${name} PARENT_SCOPE)
    set(${ARG_DEPENDS} ${name} PARENT_SCOPE)
    return()
  endif()

  set(${ARG_OVERRIDE} "" CACHE FILEPATH "${name} built for the build machine (made here when empty)")
  if(${ARG_OVERRIDE})
    set(${ARG_COMMAND} ${${ARG_OVERRIDE}} PARENT_SCOPE)
    set(${ARG_DEPENDS} ${${ARG_OVERRIDE}} PARENT_SCOPE)
    return()
  endif()

  include(ExternalProject)
  set(ZUMBLY_HOST_CXX c++ CACHE STRING "The build machine's C++ compiler, for the host tools")
  string(REGEX REPLACE "^zumbly-" "zumbly-host-" host_target ${name})
  set(program ${ARG_BINARY_DIR}/${name})
  ExternalProject_Add(${host_target}
    SOURCE_DIR ${ARG_SOURCE_DIR}
    BINARY_DIR ${ARG_BINARY_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${ZUMBLY_HOST_CXX}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${program})
  set(${ARG_COMMAND} ${program} PARENT_SCOPE)
  set(${ARG_DEPENDS} ${host_target} ${program} PARENT_SCOPE)
endfunction()
