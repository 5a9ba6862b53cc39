# Common settings for every target of the project's own code.
get_filename_component(ZUMBLY_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# The shared reference material (test corpora) normally sits beside the checkout.
set(ZUMBLY_SHARED_DIR "${ZUMBLY_SOURCE_ROOT}/../shared" CACHE PATH "Folder with the shared test corpora")

function(zumbly_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZUMBLY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O3 reports -Wrestrict and -Wstringop-overflow inside libstdc++'s own string
    # and vector code (GCC bugs 105329, 107852); they stay warnings so that Release builds build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=stringop-overflow)
    endif()
  endif()
  target_include_directories(${target} PUBLIC ${ZUMBLY_SOURCE_ROOT})
endfunction()

if(ZUMBLY_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with CXX=clang++ CC=clang")
  endif()
  # Every library the targets link is instrumented for coverage; the sanitizers come with it.
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(ZUMBLY_SANITIZE ON)
endif()

if(ZUMBLY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# zumbly_library(NAME SOURCES... [LINKS libs...])
function(zumbly_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zumbly_target_options(${name})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# zumbly_test(NAME SOURCES... [LINKS libs...]): one GoogleTest binary, its cases registered with CTest.
function(zumbly_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zumbly_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ZUMBLY_SHARED_DIR="${ZUMBLY_SHARED_DIR}"
    ZUMBLY_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Parameterised cases are named by their index: printed values may hold addresses that change per run.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()
