# ombrel_library(NAME SOURCES file... LINKS target...): one static library of a layer folder.
function(ombrel_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
endfunction()

# ombrel_test(LAYER NAME target...): the QtTest program NAME.cpp of the calling folder, linked
# with the test doubles of tests/support and the given targets, run by ctest on the offscreen
# platform as LAYER.NAME. Printing reaches only the tests' own CUPS server (scripts/test-cups,
# which scripts/test starts in the build folder), never the machine's printers.
function(ombrel_test layer name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ombrel_test_support Qt6::Test ${ARGN})
  target_compile_definitions(${name} PRIVATE
    TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    OMBREL_BINARY="$<TARGET_FILE:ombrel>")
  add_test(NAME ${layer}.${name} COMMAND ${name})
  set_tests_properties(${layer}.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
    ENVIRONMENT_MODIFICATION "CUPS_SERVER=set:${CMAKE_BINARY_DIR}/cups/cups.sock"
    TIMEOUT 900)
endfunction()
