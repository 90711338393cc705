# korvel_cross_build(NAME <name> TOOLCHAIN <file> [TARGET <target>...] [ARGS <cache arguments>...])
# This source tree built again with another toolchain, as a build of its own in <build>/<name> inside this one,
# rebuilt at every build of this one (its own build knows what changed); TARGET limits it to those targets.
include(ExternalProject)
function(korvel_cross_build)
  cmake_parse_arguments(ARG "" "NAME;TOOLCHAIN" "TARGET;ARGS" ${ARGN})
  set(build_command)
  if(ARG_TARGET)
    set(build_command BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${ARG_TARGET})
  endif()
  ExternalProject_Add(${ARG_NAME}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${ARG_NAME}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${ARG_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release ${ARG_ARGS}
    ${build_command}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
endfunction()
