# Configures the source tree with BUILD_TESTING=OFF in a fresh folder and checks, from CMake's
# trace, that the configuration looks for none of what only the tests need: GoogleTest,
# Google Benchmark, valgrind, Python, clang, the desktop file checkers. A packager's machine
# needs none of them.
# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P check_without_tests.cmake

file(REMOVE_RECURSE ${BUILD_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -DBUILD_TESTING=OFF
                        --trace-expand --trace-redirect=${BUILD_DIR}.trace
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring with BUILD_TESTING=OFF failed: ${errors}")
endif()
file(STRINGS ${BUILD_DIR}.trace lookups REGEX "(find_package|find_program|pkg_check_modules)\\(")
set(test_only GTest GoogleTest benchmark valgrind python3 clang\\+\\+ desktop-file-validate
              appstreamcli lintian xvfb Xvfb)
foreach(lookup ${lookups})
    # Only what the configuration itself asks for, not CMake's own modules.
    if(NOT lookup MATCHES "^${SOURCE_DIR}/")
        continue()
    endif()
    foreach(tool ${test_only})
        if(lookup MATCHES "(find_package|find_program|pkg_check_modules)\\(([^)]* )?${tool}[ )]")
            message(FATAL_ERROR "with BUILD_TESTING=OFF the configuration looks for ${tool}:\n"
                                "${lookup}")
        endif()
    endforeach()
endforeach()
# Nor does it register a test.
if(EXISTS ${BUILD_DIR}/CTestTestfile.cmake)
    file(STRINGS ${BUILD_DIR}/CTestTestfile.cmake tests REGEX "^add_test")
    if(tests)
        message(FATAL_ERROR "with BUILD_TESTING=OFF tests are still registered: ${tests}")
    endif()
endif()
file(REMOVE_RECURSE ${BUILD_DIR} ${BUILD_DIR}.trace)
