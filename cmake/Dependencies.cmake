# Every outside library in one place; targets link the imported names.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(CURL REQUIRED)
find_package(Boost REQUIRED)
find_package(Iconv)
# Debian's curlpp.pc gives relative include and library paths, which CMake
# rejects in an imported pkg-config target; the library is found directly.
find_library(TW_CURLPP_LIBRARY NAMES curlpp REQUIRED)
find_path(TW_CURLPP_INCLUDE_DIR curlpp/Easy.hpp REQUIRED)
add_library(curlpp::curlpp UNKNOWN IMPORTED)
set_target_properties(curlpp::curlpp PROPERTIES
  IMPORTED_LOCATION ${TW_CURLPP_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TW_CURLPP_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES CURL::libcurl)
find_package(GTest REQUIRED)
if(TARNWICK_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
if(TARNWICK_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test Network)
endif()
if(TARNWICK_GUI)
  # Window tests send their clicks and keys through QtTest.
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # The browser popup's embedded browser.
  find_package(Qt6 REQUIRED COMPONENTS WebEngineWidgets)
endif()
