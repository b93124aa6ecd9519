# Skia, compiled unchanged as C++11: the raster back end, effects, path
# operations, the PNG codec, the FreeType font host over an empty font
# manager (fonts come from memory), and the ports that need no operating
# system. Included from Dependencies.cmake.

set(FOYER_SKIA_DIR ${FOYER_DEPS_DIR}/skia)

set(foyer_skia_globs
    src/core/*.cpp src/effects/*.cpp src/effects/gradients/*.cpp src/image/*.cpp src/pathops/*.cpp
    src/sfnt/*.cpp src/utils/*.cpp src/lazy/*.cpp src/codec/*.cpp)
set(foyer_skia_sources)
foreach(pattern IN LISTS foyer_skia_globs)
  file(GLOB matched ${FOYER_SKIA_DIR}/${pattern})
  list(APPEND foyer_skia_sources ${matched})
endforeach()
# Threads, scripting, other systems' files, the GPU back end, and codecs
# whose libraries are not built.
list(FILTER foyer_skia_sources EXCLUDE REGEX
     "/(SkTaskGroup|SkLua|SkLuaCanvas|SkThreadUtils_[a-z]+|SkImage_Gpu|SkSurface_Gpu|SkTextureCompressor[A-Za-z0-9_]*)\\.cpp$")
list(FILTER foyer_skia_sources EXCLUDE REGEX
     "/codec/Sk(Gif|Jpeg|Raw|Webp)[A-Za-z]*\\.cpp$")

set(foyer_skia_ports
    SkDebug_stdio SkDiscardableMemory_none SkFontHost_FreeType SkFontHost_FreeType_common SkFontMgr_custom
    SkFontMgr_custom_empty_factory SkGlobalInitialization_default SkImageEncoder_none SkImageGenerator_skia
    SkMemory_malloc SkOSFile_stdio SkOSFile_posix SkTLS_none)
foreach(port IN LISTS foyer_skia_ports)
  list(APPEND foyer_skia_sources ${FOYER_SKIA_DIR}/src/ports/${port}.cpp)
endforeach()

# The portable blitters, and the CPU-specific routines that the
# optimisation table switches to when the processor has them.
list(APPEND foyer_skia_sources
     ${FOYER_SKIA_DIR}/src/opts/SkBitmapProcState_opts_none.cpp ${FOYER_SKIA_DIR}/src/opts/SkBlitMask_opts_none.cpp
     ${FOYER_SKIA_DIR}/src/opts/SkBlitRow_opts_none.cpp)
set(foyer_skia_ssse3 ${FOYER_SKIA_DIR}/src/opts/SkOpts_ssse3.cpp)
set(foyer_skia_sse41 ${FOYER_SKIA_DIR}/src/opts/SkOpts_sse41.cpp)
set_source_files_properties(${foyer_skia_ssse3} PROPERTIES COMPILE_OPTIONS -mssse3)
set_source_files_properties(${foyer_skia_sse41} PROPERTIES COMPILE_OPTIONS -msse4.1)

set(FOYER_SKIA_INCLUDE_DIRS)
foreach(folder core config effects pathops ports utils codec images)
  list(APPEND FOYER_SKIA_INCLUDE_DIRS ${FOYER_SKIA_DIR}/include/${folder})
endforeach()
set(FOYER_SKIA_DEFINITIONS SK_SUPPORT_GPU=0 SK_RELEASE SK_CODEC_DECODES_PNG SK_SAMPLES_FOR_X)

add_library(foyer_skia STATIC ${foyer_skia_sources} ${foyer_skia_ssse3} ${foyer_skia_sse41})
set_target_properties(foyer_skia PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF)
target_include_directories(foyer_skia SYSTEM PUBLIC ${FOYER_SKIA_INCLUDE_DIRS})
target_include_directories(foyer_skia PRIVATE
  ${FOYER_SKIA_DIR}/include/private ${FOYER_SKIA_DIR}/src/core ${FOYER_SKIA_DIR}/src/codec
  ${FOYER_SKIA_DIR}/src/effects ${FOYER_SKIA_DIR}/src/effects/gradients ${FOYER_SKIA_DIR}/src/image
  ${FOYER_SKIA_DIR}/src/lazy ${FOYER_SKIA_DIR}/src/opts ${FOYER_SKIA_DIR}/src/pathops
  ${FOYER_SKIA_DIR}/src/ports ${FOYER_SKIA_DIR}/src/sfnt ${FOYER_SKIA_DIR}/src/utils
  ${FOYER_SKIA_DIR}/src/image ${FOYER_SKIA_DIR}/src/fonts)
target_compile_definitions(foyer_skia PUBLIC ${FOYER_SKIA_DEFINITIONS})
target_link_libraries(foyer_skia PUBLIC foyer_freetype foyer_png foyer_zlib)
foyer__dependency_target(foyer_skia)
if(FOYER_HOST)
  # The old code passes null with length 0 to memcpy and the like, which
  # the undefined-behaviour checker reports; addresses stay checked.
  target_compile_options(foyer_skia PRIVATE -fno-sanitize=undefined)
endif()
if(FOYER_UEFI)
  # The driver's image must stay within its size: the drawing library,
  # half of its code, is built for size.
  target_compile_options(foyer_skia PRIVATE -Os)
endif()
if(FOYER_FUZZ)
  # Drawing reads no outside bytes: uncovered and unchecked, it builds in a
  # fraction of the time.
  target_compile_options(foyer_skia PRIVATE -fno-sanitize=all)
endif()

# Gives a target Skia's headers and library. Only drawing code calls this:
# Skia's interfaces stay out of the rest of the product.
function(foyer_link_skia target)
  target_link_libraries(${target} PUBLIC foyer_skia)
endfunction()
