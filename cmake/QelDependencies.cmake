# Every outside library the suite links, found once for all targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(JPEG REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# The DICOM toolkit: the office's device link speaks DICOM only through it.
find_package(DCMTK REQUIRED CONFIG)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
pkg_check_modules(P11KIT REQUIRED IMPORTED_TARGET p11-kit-1)

# Firebird client library (the embedded engine is a plug-in of the same library).
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h)
find_library(FIREBIRD_LIBRARY NAMES fbclient)
if(NOT FIREBIRD_INCLUDE_DIR OR NOT FIREBIRD_LIBRARY)
  message(FATAL_ERROR "Firebird client library not found: run scripts/install.sh")
endif()
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

if(QEL_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network)
  find_package(Qt6 QUIET COMPONENTS Pdf PdfWidgets)
endif()

if(QEL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  find_path(HTTPLIB_INCLUDE_DIR httplib.h)
endif()
if(QEL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The embedded engine's root: the suite's firebird.conf (framework/db/firebird)
# beside links to the distribution's engine plug-ins, character sets and
# messages. The programs point the client library at it at start-up.
set(QEL_FIREBIRD_DIST "/usr/lib/x86_64-linux-gnu/firebird/3.0" CACHE PATH
    "Firebird's distribution folder (plugins/, intl/, firebird.msg)")
if(NOT EXISTS "${QEL_FIREBIRD_DIST}/plugins")
  message(FATAL_ERROR "Firebird's engine plug-ins not found in ${QEL_FIREBIRD_DIST}: run scripts/install.sh")
endif()
set(QEL_FIREBIRD_ROOT "${CMAKE_BINARY_DIR}/firebird")
file(MAKE_DIRECTORY "${QEL_FIREBIRD_ROOT}")
configure_file("${CMAKE_SOURCE_DIR}/framework/db/firebird/firebird.conf" "${QEL_FIREBIRD_ROOT}/firebird.conf" COPYONLY)
foreach(_item plugins UDF lib firebird.msg plugins.conf fbtrace.conf)
  if(EXISTS "${QEL_FIREBIRD_DIST}/${_item}" AND NOT EXISTS "${QEL_FIREBIRD_ROOT}/${_item}")
    file(CREATE_LINK "${QEL_FIREBIRD_DIST}/${_item}" "${QEL_FIREBIRD_ROOT}/${_item}" SYMBOLIC)
  endif()
endforeach()
# The character sets: the engine reads their config under its root and loads
# the module named there relative to it, so both are copied, not linked.
if(IS_SYMLINK "${QEL_FIREBIRD_ROOT}/intl")
  file(REMOVE "${QEL_FIREBIRD_ROOT}/intl")
endif()
foreach(_item libfbintl.so fbintl.conf)
  configure_file("${QEL_FIREBIRD_DIST}/intl/${_item}" "${QEL_FIREBIRD_ROOT}/intl/${_item}" COPYONLY)
endforeach()
