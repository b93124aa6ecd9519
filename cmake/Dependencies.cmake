# Third-party libraries, compiled from the sources that tools/deps/fetch.py
# brings into FOYER_DEPS_DIR. In the uefi flavour each is compiled with the
# freestanding flags (no red zone, no stack protector), so nothing in the
# driver comes from a system archive.
#
#   foyer_link_dependencies(<target>)
#       zlib, libpng, FreeType, libmd (MD5, SHA-256), the LZMA decoder and
#       uthash, with their include directories.
#   foyer_link_skia(<target>)
#       Skia and its headers, for drawing code only.

if(DEFINED ENV{FOYER_DEPS_DIR} AND NOT "$ENV{FOYER_DEPS_DIR}" STREQUAL "")
  set(FOYER_DEPS_DIR_DEFAULT "$ENV{FOYER_DEPS_DIR}")
else()
  set(FOYER_DEPS_DIR_DEFAULT "${PROJECT_SOURCE_DIR}/.deps")
endif()
set(FOYER_DEPS_DIR "${FOYER_DEPS_DIR_DEFAULT}" CACHE PATH "Where the fetched dependency sources live")

if(NOT FOYER_PYTHON)
  find_program(FOYER_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT FOYER_PYTHON)
    find_program(FOYER_PYTHON NAMES python3 REQUIRED)
  endif()
endif()

if(NOT EXISTS "${FOYER_DEPS_DIR}/stamps/all")
  message(STATUS "Fetching dependencies into ${FOYER_DEPS_DIR}")
  execute_process(COMMAND ${FOYER_PYTHON} ${PROJECT_SOURCE_DIR}/tools/deps/fetch.py --deps-dir ${FOYER_DEPS_DIR}
                  RESULT_VARIABLE foyer_fetch_result)
  if(NOT foyer_fetch_result EQUAL 0)
    message(FATAL_ERROR "Fetching the dependencies failed")
  endif()
endif()

set(FOYER_DEPS_CONFIG_DIR ${PROJECT_SOURCE_DIR}/cmake/deps)

# Compiles a dependency library for the current flavour. Third-party code
# keeps its own warnings to itself.
function(foyer__dependency_target target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -w -O2)
  if(FOYER_UEFI)
    target_compile_options(${target} PRIVATE ${FOYER_FREESTANDING_FLAGS}
                                             $<$<COMPILE_LANGUAGE:CXX>:${FOYER_FREESTANDING_CXX_FLAGS}>)
    # The C runtime (platform/crt) is in the platform library: link it after.
    target_link_libraries(${target} PUBLIC foyer_platform)
  endif()
endfunction()

# ---------------------------------------------------------------- zlib
set(FOYER_ZLIB_DIR ${FOYER_DEPS_DIR}/zlib)
add_library(foyer_zlib STATIC
  ${FOYER_ZLIB_DIR}/adler32.c ${FOYER_ZLIB_DIR}/compress.c ${FOYER_ZLIB_DIR}/crc32.c
  ${FOYER_ZLIB_DIR}/deflate.c ${FOYER_ZLIB_DIR}/infback.c ${FOYER_ZLIB_DIR}/inffast.c
  ${FOYER_ZLIB_DIR}/inflate.c ${FOYER_ZLIB_DIR}/inftrees.c ${FOYER_ZLIB_DIR}/trees.c
  ${FOYER_ZLIB_DIR}/uncompr.c ${FOYER_ZLIB_DIR}/zutil.c)
target_include_directories(foyer_zlib SYSTEM PUBLIC ${FOYER_ZLIB_DIR})
foyer__dependency_target(foyer_zlib)

# ---------------------------------------------------------------- libpng
set(FOYER_PNG_DIR ${FOYER_DEPS_DIR}/libpng)
set(FOYER_PNG_CONFIG_DIR ${PROJECT_BINARY_DIR}/deps/libpng)
configure_file(${FOYER_PNG_DIR}/scripts/pnglibconf.h.prebuilt ${FOYER_PNG_CONFIG_DIR}/pnglibconf.h COPYONLY)
add_library(foyer_png STATIC
  ${FOYER_PNG_DIR}/png.c ${FOYER_PNG_DIR}/pngerror.c ${FOYER_PNG_DIR}/pngget.c
  ${FOYER_PNG_DIR}/pngmem.c ${FOYER_PNG_DIR}/pngpread.c ${FOYER_PNG_DIR}/pngread.c
  ${FOYER_PNG_DIR}/pngrio.c ${FOYER_PNG_DIR}/pngrtran.c ${FOYER_PNG_DIR}/pngrutil.c
  ${FOYER_PNG_DIR}/pngset.c ${FOYER_PNG_DIR}/pngtrans.c ${FOYER_PNG_DIR}/pngwio.c
  ${FOYER_PNG_DIR}/pngwrite.c ${FOYER_PNG_DIR}/pngwtran.c ${FOYER_PNG_DIR}/pngwutil.c)
target_include_directories(foyer_png SYSTEM PUBLIC ${FOYER_PNG_DIR} ${FOYER_PNG_CONFIG_DIR})
target_compile_definitions(foyer_png PRIVATE PNG_INTEL_SSE_OPT=0 PNG_ARM_NEON_OPT=0 PNG_MIPS_MSA_OPT=0
                                             PNG_POWERPC_VSX_OPT=0)
target_link_libraries(foyer_png PUBLIC foyer_zlib)
foyer__dependency_target(foyer_png)

# ---------------------------------------------------------------- FreeType
set(FOYER_FT_DIR ${FOYER_DEPS_DIR}/freetype)
add_library(foyer_freetype STATIC
  ${FOYER_FT_DIR}/src/base/ftsystem.c ${FOYER_FT_DIR}/src/base/ftinit.c
  ${FOYER_FT_DIR}/src/base/ftdebug.c ${FOYER_FT_DIR}/src/base/ftbase.c
  ${FOYER_FT_DIR}/src/base/ftbbox.c ${FOYER_FT_DIR}/src/base/ftbitmap.c
  ${FOYER_FT_DIR}/src/base/ftglyph.c ${FOYER_FT_DIR}/src/base/ftmm.c
  ${FOYER_FT_DIR}/src/base/ftsynth.c ${FOYER_FT_DIR}/src/base/fttype1.c
  ${FOYER_FT_DIR}/src/base/ftfstype.c ${FOYER_FT_DIR}/src/base/ftgasp.c
  ${FOYER_FT_DIR}/src/truetype/truetype.c ${FOYER_FT_DIR}/src/sfnt/sfnt.c
  ${FOYER_FT_DIR}/src/psnames/psnames.c ${FOYER_FT_DIR}/src/smooth/smooth.c)
target_include_directories(foyer_freetype SYSTEM PUBLIC ${FOYER_FT_DIR}/include)
target_include_directories(foyer_freetype PRIVATE ${FOYER_DEPS_CONFIG_DIR})
target_compile_definitions(foyer_freetype PUBLIC "FT_CONFIG_OPTIONS_H=<freetype_options.h>"
                                                 "FT_CONFIG_MODULES_H=<freetype_modules.h>")
target_compile_definitions(foyer_freetype PRIVATE FT2_BUILD_LIBRARY)
# Anything that includes FreeType's headers sees the same options.
target_include_directories(foyer_freetype SYSTEM INTERFACE ${FOYER_DEPS_CONFIG_DIR})
foyer__dependency_target(foyer_freetype)

# ---------------------------------------------------------------- libmd
set(FOYER_MD_DIR ${FOYER_DEPS_DIR}/libmd)
add_library(foyer_md STATIC ${FOYER_MD_DIR}/src/md5.c ${FOYER_MD_DIR}/src/sha2.c)
target_include_directories(foyer_md SYSTEM PUBLIC ${FOYER_MD_DIR}/include)
target_include_directories(foyer_md PRIVATE ${FOYER_DEPS_CONFIG_DIR}/libmd)
foyer__dependency_target(foyer_md)

# ---------------------------------------------------------------- LZMA
set(FOYER_LZMA_DIR ${FOYER_DEPS_DIR}/lzma)
add_library(foyer_lzma STATIC ${FOYER_LZMA_DIR}/LzmaDec.c)
target_include_directories(foyer_lzma SYSTEM PUBLIC ${FOYER_LZMA_DIR})
foyer__dependency_target(foyer_lzma)

# ---------------------------------------------------------------- uthash
add_library(foyer_uthash INTERFACE)
target_include_directories(foyer_uthash SYSTEM INTERFACE ${FOYER_DEPS_DIR}/uthash)

function(foyer_link_dependencies target)
  target_link_libraries(${target} PUBLIC foyer_freetype foyer_png foyer_zlib foyer_md foyer_lzma foyer_uthash)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Skia.cmake OPTIONAL)
