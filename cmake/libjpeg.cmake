# The target `jpeg`: libjpeg-turbo, cross-built from the source package that the scripts fetch.
include(ExternalProject)

file(GLOB archive ${CMAKE_BINARY_DIR}/downloads/libjpeg-turbo_*.orig.tar.?z)
if(NOT archive)
  message(FATAL_ERROR "The source of libjpeg is missing. scripts/test fetches it.")
endif()

set(home ${CMAKE_BINARY_DIR}/libjpeg)
ExternalProject_Add(libjpeg
  URL ${archive}
  DOWNLOAD_EXTRACT_TIMESTAMP OFF
  PREFIX ${home}
  SOURCE_DIR ${home}/source
  BINARY_DIR ${home}/binary
  CMAKE_ARGS
    --toolchain ${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${home}/unused
    -DCMAKE_C_FLAGS=-DNO_GETENV # The host's environment has no say in decoding.
    -DENABLE_SHARED=0 -DWITH_SIMD=0 -DWITH_TURBOJPEG=0
  BUILD_COMMAND ${CMAKE_COMMAND} --build . --target jpeg-static
  BUILD_BYPRODUCTS ${home}/binary/libjpeg.a
  INSTALL_COMMAND ""
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)

add_library(jpeg INTERFACE)
add_dependencies(jpeg libjpeg)
target_include_directories(jpeg SYSTEM INTERFACE ${home}/source ${home}/binary)
target_link_libraries(jpeg INTERFACE ${home}/binary/libjpeg.a)
