# The Windows programs are cross-built as a build of their own inside this one, and CTest runs them under
# Wine in a private prefix and a virtual X display that one fixture starts and stops for all Wine tests.
if(NOT KORVEL_WINDOWS)
  return()
endif()

include(cmake/CrossBuild.cmake)
set(KORVEL_WINDOWS_BIN ${CMAKE_BINARY_DIR}/windows/bin)
# The release zip carries the page in one file that the web build beside this one makes.
set(KORVEL_ZIPPED_PAGE)
if(KORVEL_WEB)
  set(KORVEL_ZIPPED_PAGE ${CMAKE_BINARY_DIR}/web/korvel.html)
endif()
korvel_cross_build(NAME windows TOOLCHAIN ${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
  ARGS
    -DKORVEL_PATCHER=${KORVEL_PATCHER}
    -DKORVEL_FRONTEND=${KORVEL_FRONTEND}
    -DKORVEL_PREVIEW=${KORVEL_PREVIEW}
    -DKORVEL_FONT=${KORVEL_FONT}
    -DKORVEL_PICTURE=${KORVEL_PICTURE}
    -DKORVEL_ONE_FILE_PAGE=${KORVEL_ZIPPED_PAGE})

# The release zip as a user gets it, made in the cross build; it needs no Wine.
if(KORVEL_PATCHER AND KORVEL_FRONTEND)
  add_test(NAME shipped.zip
    COMMAND ${CMAKE_SOURCE_DIR}/tests/shipped/bundle_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}/windows
            ${KORVEL_ZIPPED_PAGE})
endif()

set(KORVEL_WINE_STATE ${CMAKE_BINARY_DIR}/wine-session.env)
set(KORVEL_WINE_SCRIPTS ${CMAKE_SOURCE_DIR}/tests/wine)

add_test(NAME wine.start COMMAND ${KORVEL_WINE_SCRIPTS}/wine-session.sh start ${KORVEL_WINE_STATE})
add_test(NAME wine.stop COMMAND ${KORVEL_WINE_SCRIPTS}/wine-session.sh stop ${KORVEL_WINE_STATE})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

# add_wine_test(NAME <name> COMMAND <command> [args...])
# Runs the command on the host with WINEPREFIX, DISPLAY and WINEDEBUG of the shared session set, so that it
# can start .exe files with `wine`. The tests take turns: they share one desktop, its mouse and its focus.
# KORVEL_WINDOWS_BIN is passed on as an environment variable too.
function(add_wine_test)
  cmake_parse_arguments(ARG "" "NAME" "COMMAND" ${ARGN})
  add_test(NAME ${ARG_NAME}
    COMMAND ${KORVEL_WINE_SCRIPTS}/wine-session.sh run ${KORVEL_WINE_STATE} ${ARG_COMMAND})
  set_tests_properties(${ARG_NAME} PROPERTIES
    FIXTURES_REQUIRED wine
    RESOURCE_LOCK wine-desktop
    ENVIRONMENT "KORVEL_WINDOWS_BIN=${KORVEL_WINDOWS_BIN};KORVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};KORVEL_NATIVE_BIN=${CMAKE_BINARY_DIR}/bin"
    TIMEOUT 600)
endfunction()
