# The web page is built with Emscripten as a build of its own inside this one, and CTest drives it in Debian's
# Chromium through puppeteer-core, served from 127.0.0.1 by the tests themselves.
if(NOT KORVEL_WEB)
  return()
endif()

include(cmake/CrossBuild.cmake)
set(KORVEL_WEB_SITE ${CMAKE_BINARY_DIR}/web/site)
# The site, and the library probe that web.libraries.probe runs in node.
korvel_cross_build(NAME web TOOLCHAIN ${CMAKE_SOURCE_DIR}/cmake/emscripten-wasm32.cmake TARGET site libraries_probe)

# Each file of web/tests/ named *_test.mjs is one CTest test, web.<name>, run by node's test runner against
# the site built above and the native programs of this build.
find_program(KORVEL_NODE node REQUIRED)
file(GLOB KORVEL_WEB_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/tests/*_test.mjs)
foreach(test_file ${KORVEL_WEB_TESTS})
  get_filename_component(test_name ${test_file} NAME_WE)
  string(REGEX REPLACE "_test$" "" test_name ${test_name})
  add_test(NAME web.${test_name} COMMAND ${KORVEL_NODE} --test ${test_file})
  set_tests_properties(web.${test_name} PROPERTIES
    ENVIRONMENT "KORVEL_WEB_SITE=${KORVEL_WEB_SITE};KORVEL_WEB_ONE_FILE=${CMAKE_BINARY_DIR}/web/korvel.html;KORVEL_NATIVE_BIN=${CMAKE_BINARY_DIR}/bin"
    TIMEOUT 600)
endforeach()

# The site zipped for a static host, as its owner unpacks it.
add_test(NAME shipped.web_zip
  COMMAND ${CMAKE_SOURCE_DIR}/tests/shipped/web_zip_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}/web)
