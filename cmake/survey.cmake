# Helpers that keep every subsystem folder built the same way.
#
# Parsing the Qt widget and test headers is most of the compile time of a widget or test file (about
# half of it in the sanitizer build), so widget libraries and test suites parse them once into a
# precompiled header. Engine files include little and build no quicker with one: loading a
# precompiled header costs about what they save.
set(SURVEY_PCH_WIDGETS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstring> <ctime> <filesystem>
  <functional> <memory> <mutex> <optional> <string> <string_view> <thread> <vector>
  <QApplication> <QByteArray> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QObject> <QPainter> <QPushButton> <QString> <QTimer>
  <QVBoxLayout> <QWidget>)
set(SURVEY_PCH_TESTS ${SURVEY_PCH_WIDGETS} <gtest/gtest.h> <QTest>)
# QtTest's headers test the suite's own folder names (for QFINDTESTDATA, which no suite uses); with
# them defined per suite no two suites could share one precompiled header.
set(SURVEY_TEST_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
# The suites' own sources leave out the undefined-behaviour checks: the code under test keeps them
# (and the address checks everywhere), while the checks cost a fifth of each test file's compile
# time, which is most of a sanitizer build.
if(SURVEY_SANITIZE)
  list(APPEND SURVEY_TEST_OPTIONS -fno-sanitize=undefined,float-cast-overflow)
endif()

# What every test runs with, so that plain `ctest` (or an IDE's test runner) sees what the scripts
# see: the offscreen platform, a clock no test may move (tests run as root on CI and feed recorded
# receiver times to the programs they start), and, in the sanitizer build, leaks of the system
# libraries suppressed and every sanitizer report fatal.
set(SURVEY_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen SURVEY_NO_CLOCK_SET=1)
if(SURVEY_SANITIZE)
  list(APPEND SURVEY_TEST_ENVIRONMENT
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
endif()

# One precompiled header per kind, built once by a target of its own and reused by every widget
# library and every test suite: each copy is about 200 MB and half a minute of a sanitizer build,
# and they would all be the same. A target that reuses it must compile with the same flags, which
# every folder does (the flags are set for the whole tree); a header GCC finds unusable is simply
# parsed again, never a wrong build.
function(survey_pch_target name)
  set(source "${PROJECT_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Holds the shared precompiled header; no code of its own.\n")
  endif()
  add_library(${name} STATIC "${source}")
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()
survey_pch_target(survey_pch_widgets Qt6::Widgets Qt6::Network)
target_precompile_headers(survey_pch_widgets PRIVATE ${SURVEY_PCH_WIDGETS})

# survey_add_library(<folder> [DEPS <targets>...] [UI_DEPS <targets>...])
#   Builds the folder's engine sources (*.cpp beside the CMakeLists) as library <folder>, and, when
#   the folder has a ui/ sub-folder, its widgets as library <folder>_ui on top of it. The engine
#   links QtCore at most; only the _ui library links QtWidgets.
function(survey_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB engine_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB engine_headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${engine_sources} ${engine_headers})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY SURVEY_ENGINE_LIBS ${name})

  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/ui")
    file(GLOB ui_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp")
    file(GLOB ui_headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h")
    file(GLOB ui_resources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc")
    add_library(${name}_ui STATIC ${ui_sources} ${ui_headers} ${ui_resources})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets ${ARG_UI_DEPS})
    target_precompile_headers(${name}_ui REUSE_FROM survey_pch_widgets)
  endif()
endfunction()

# A test may take this long (seconds); one that drives whole programs, LONG_TESTS below, ten times
# as long: on a loaded two-core machine such a test, which takes half a minute on an idle one, takes
# several minutes, and a hung one is still stopped.
set(SURVEY_TEST_TIMEOUT 60)
set(SURVEY_LONG_TEST_TIMEOUT 600)

# survey_add_test_folder(<folder> [LONG_TESTS <regex>] [DEPS <targets>...])
#   One GoogleTest executable per tests/<folder>, from every *.cpp in it, each test case a CTest test.
#   Tests whose names (Suite.Case) match LONG_TESTS get the long time limit.
function(survey_add_test_folder folder)
  cmake_parse_arguments(ARG "" "LONG_TESTS" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE survey_test_main Qt6::Test ${ARG_DEPS})
  target_precompile_headers(${target} REUSE_FROM survey_pch_tests)
  target_compile_options(${target} PRIVATE ${SURVEY_TEST_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    SURVEY_SHARED_DIR="${SURVEY_SHARED_DIR}"
    SURVEY_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    SURVEY_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/screenshots")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    # Listing the tests starts a sanitizer program; on a loaded machine that takes longer than the
    # default five seconds.
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${SURVEY_TEST_TIMEOUT})
  # gtest_discover_tests flattens a property's list into its arguments, so the environment (a list
  # of variables) is set on the discovered tests by a script that ctest runs after the discovery's;
  # so is the long limit, which needs the discovered names.
  set(long_tests "${ARG_LONG_TESTS}")
  set(environment_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(CONFIGURE OUTPUT "${environment_script}" @ONLY CONTENT [==[
foreach(test IN LISTS @target@_TESTS)
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "@SURVEY_TEST_ENVIRONMENT@")
  if(NOT "@long_tests@" STREQUAL "" AND "${test}" MATCHES "@long_tests@")
    set_tests_properties("${test}" PROPERTIES TIMEOUT @SURVEY_LONG_TEST_TIMEOUT@)
  endif()
endforeach()
]==])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_script}")
endfunction()
