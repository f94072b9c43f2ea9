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
    target_precompile_headers(${name}_ui PRIVATE ${SURVEY_PCH_WIDGETS})
  endif()
endfunction()

# survey_add_test_folder(<folder> [DEPS <targets>...])
#   One GoogleTest executable per tests/<folder>, from every *.cpp in it, each test case a CTest test.
function(survey_add_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE survey_test_main Qt6::Test ${ARG_DEPS})
  target_precompile_headers(${target} PRIVATE ${SURVEY_PCH_TESTS})
  target_compile_definitions(${target} PRIVATE
    SURVEY_SHARED_DIR="${SURVEY_SHARED_DIR}"
    SURVEY_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    SURVEY_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/screenshots")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
