# Build functions shared by every folder.
#
#   foyer_platform_library(<files>... [UEFI <files>...] [HOST <files>...])
#       The platform layer, shared by the driver and every board image.
#   foyer_product_sources(<files>... [UEFI <files>...] [HOST <files>...])
#       Adds sources to the driver. UEFI / HOST lists go only into that
#       flavour (the real instructions and the C runtime, or their host
#       stand-ins).
#   foyer_board_sources(<module> <files>...)
#       Adds sources to a reference-board module: its own image in the
#       firmware volume, and part of the board library on the host.
#   foyer_test(<name> <files>...)
#       A host test executable linked with the product, the reference board
#       and the simulated firmware.

# FOYER_FUZZ (host only, with clang): builds each fuzz entry under
# libFuzzer too, besides its replay test.
option(FOYER_FUZZ "Build the fuzz entries under libFuzzer (clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(FOYER_TARGET STREQUAL "uefi")
  set(FOYER_UEFI ON)
  set(FOYER_HOST OFF)
else()
  set(FOYER_UEFI OFF)
  set(FOYER_HOST ON)
endif()

# Paths inside the tree are hashed relative to it, so that a second clone,
# a worktree or a CI checkout finds what another one compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(FOYER_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
                              ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${FOYER_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${FOYER_COMPILER_LAUNCHER})
endif()

# Flags for code that runs in firmware: no red zone (a timer interrupt
# writes below the stack pointer), no runtime the firmware lacks.
set(FOYER_FREESTANDING_FLAGS
    -ffreestanding -fpie -fvisibility=hidden -mno-red-zone -fno-stack-protector
    -U_FORTIFY_SOURCE -fno-math-errno -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections -fno-strict-aliasing)
set(FOYER_FREESTANDING_CXX_FLAGS -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit)

set(FOYER_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

function(foyer__split_lists out_common out_uefi out_host)
  set(mode COMMON)
  set(common)
  set(uefi)
  set(host)
  foreach(item IN LISTS ARGN)
    if(item STREQUAL "UEFI" OR item STREQUAL "HOST")
      set(mode ${item})
    elseif(mode STREQUAL "UEFI")
      list(APPEND uefi ${CMAKE_CURRENT_SOURCE_DIR}/${item})
    elseif(mode STREQUAL "HOST")
      list(APPEND host ${CMAKE_CURRENT_SOURCE_DIR}/${item})
    else()
      list(APPEND common ${CMAKE_CURRENT_SOURCE_DIR}/${item})
    endif()
  endforeach()
  set(${out_common} ${common} PARENT_SCOPE)
  set(${out_uefi} ${uefi} PARENT_SCOPE)
  set(${out_host} ${host} PARENT_SCOPE)
endfunction()

function(foyer_product_sources)
  foyer__split_lists(common uefi host ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FOYER_PRODUCT_SOURCES ${common})
  if(FOYER_UEFI)
    set_property(GLOBAL APPEND PROPERTY FOYER_PRODUCT_SOURCES ${uefi})
  else()
    set_property(GLOBAL APPEND PROPERTY FOYER_PRODUCT_SOURCES ${host})
  endif()
endfunction()

function(foyer_platform_library)
  foyer__split_lists(common uefi host ${ARGN})
  if(FOYER_UEFI)
    add_library(foyer_platform STATIC ${common} ${uefi})
  else()
    add_library(foyer_platform STATIC ${common} ${host})
  endif()
  foyer__common_target(foyer_platform)
endfunction()

function(foyer_board_sources module)
  foyer__split_lists(common uefi host ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FOYER_BOARD_MODULES ${module})
  set_property(GLOBAL APPEND PROPERTY FOYER_BOARD_${module}_SOURCES ${common})
  if(FOYER_UEFI)
    set_property(GLOBAL APPEND PROPERTY FOYER_BOARD_${module}_SOURCES ${uefi})
  else()
    set_property(GLOBAL APPEND PROPERTY FOYER_BOARD_${module}_SOURCES ${host})
  endif()
endfunction()

# Libraries (dependency targets) that a reference-board module links.
function(foyer_board_libraries module)
  set_property(GLOBAL APPEND PROPERTY FOYER_BOARD_${module}_LIBRARIES ${ARGN})
endfunction()

function(foyer__common_target target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  # The generated resource headers must exist before anything compiles.
  if(TARGET foyer_generated)
    add_dependencies(${target} foyer_generated)
  endif()
  target_compile_options(${target} PRIVATE ${FOYER_WARNINGS})
  if(FOYER_UEFI)
    target_compile_options(${target} PRIVATE ${FOYER_FREESTANDING_FLAGS}
                                             $<$<COMPILE_LANGUAGE:CXX>:${FOYER_FREESTANDING_CXX_FLAGS}>)
  endif()
endfunction()

# Called once from the top level after every folder has added its sources.
function(foyer_finish_product)
  get_property(sources GLOBAL PROPERTY FOYER_PRODUCT_SOURCES)
  if(sources)
    add_library(foyer_product STATIC ${sources})
    foyer__common_target(foyer_product)
    target_link_libraries(foyer_product PUBLIC foyer_platform)
    if(COMMAND foyer_link_dependencies)
      foyer_link_dependencies(foyer_product)
    endif()
    # The graphical setup draws with Skia; its headers stay in the drawing
    # code by convention.
    if(COMMAND foyer_link_skia)
      foyer_link_skia(foyer_product)
    endif()
  endif()

  get_property(modules GLOBAL PROPERTY FOYER_BOARD_MODULES)
  list(REMOVE_DUPLICATES modules)
  set(FOYER_BOARD_MODULE_LIST ${modules} CACHE INTERNAL "")
  foreach(module IN LISTS modules)
    get_property(module_sources GLOBAL PROPERTY FOYER_BOARD_${module}_SOURCES)
    add_library(board_${module} STATIC ${module_sources})
    foyer__common_target(board_${module})
    target_link_libraries(board_${module} PUBLIC foyer_platform)
    get_property(module_libraries GLOBAL PROPERTY FOYER_BOARD_${module}_LIBRARIES)
    if(module_libraries)
      target_link_libraries(board_${module} PUBLIC ${module_libraries})
    endif()
    # Targets that make files the module's sources read (generated data).
    get_property(module_depends GLOBAL PROPERTY FOYER_BOARD_${module}_DEPENDS)
    if(module_depends)
      add_dependencies(board_${module} ${module_depends})
    endif()
  endforeach()

  if(COMMAND foyer_images)
    foyer_images()
  endif()
endfunction()

# Host tests. Each test case runs in a process of its own, so every case
# starts from a fresh power-on of the driver's globals.
if(FOYER_HOST)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(foyer_test name)
  add_executable(${name} ${ARGN})
  foyer__common_target(${name})
  get_property(modules GLOBAL PROPERTY FOYER_BOARD_MODULES)
  list(REMOVE_DUPLICATES modules)
  set(board_libraries)
  foreach(module IN LISTS modules)
    list(APPEND board_libraries board_${module})
  endforeach()
  target_link_libraries(${name} PRIVATE -Wl,--start-group foyer_product ${board_libraries} foyer_platform
                                        foyer_simulated_firmware -Wl,--end-group GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
