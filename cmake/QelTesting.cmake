# qel_add_tests(DIR <dir> LIBS <targets...> LABELS <labels...>)
# Every test_<name>.cpp in DIR becomes its own test program <prefix>_<name>,
# so one unfinished test file never stops the others from building.
# A file may add its own label by its name: test_<name>.db.cpp gets "db",
# .net.cpp "net", .gui.cpp "gui".
# The tests that may open a test database (labels db, net and gui, or a
# test-support library among LIBS) run after the qel_templates fixture, which
# makes the build's template databases (testsupport/CMakeLists.txt).
# The peers' published schemas are kept in the repository (schemas/), so a
# clone tests with nothing beside it; the tests validate against them.
set(QEL_SCHEMAS_DIR ${PROJECT_SOURCE_DIR}/schemas)

function(qel_add_tests)
  if(NOT QEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR;PREFIX" "LIBS;LABELS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  if(NOT ARG_PREFIX)
    get_filename_component(ARG_PREFIX ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${ARG_DIR}/test_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${ARG_DIR}/support/*.cpp)
  foreach(_src IN LISTS _srcs)
    get_filename_component(_file ${_src} NAME)
    string(REGEX REPLACE "^test_([A-Za-z0-9_]+).*\\.cpp$" "\\1" _stem ${_file})
    set(_labels ${ARG_LABELS})
    foreach(_kind db net gui)
      if(_file MATCHES "\\.${_kind}\\.cpp$")
        list(REMOVE_ITEM _labels unit)
        list(APPEND _labels ${_kind})
      endif()
    endforeach()
    set(_fixtures)
    if("db" IN_LIST _labels OR "net" IN_LIST _labels OR "gui" IN_LIST _labels OR ARG_LIBS MATCHES "testsupport")
      set(_fixtures FIXTURES_REQUIRED qel_templates)
    endif()
    set(_target ${ARG_PREFIX}_${_stem})
    add_executable(${_target} ${_src} ${_support})
    target_link_libraries(${_target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    target_include_directories(${_target} PRIVATE ${ARG_DIR})
    if(HTTPLIB_INCLUDE_DIR)
      target_include_directories(${_target} SYSTEM PRIVATE ${HTTPLIB_INCLUDE_DIR})
    endif()
    target_compile_definitions(${_target} PRIVATE
      QEL_TEST_DATA_DIR="${ARG_DIR}/data"
      QEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QEL_BINARY_DIR="${PROJECT_BINARY_DIR}"
      QEL_SCHEMAS_DIR="${QEL_SCHEMAS_DIR}")
    gtest_discover_tests(${_target}
      TEST_PREFIX "${_target}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${_labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${_fixtures})
  endforeach()
endfunction()
