# Firmware images: linking, conversion to PE32+, firmware files and the
# board's volume.
#
#   foyer_uefi_image(<name> TYPE driver|application ENTRY <function>
#                    LIBRARIES <libs>... [HII <package list>] [SOURCES <files>...])
#       Links <name>.elf from the image entry (platform/crt/entry.cpp,
#       compiled for this image so that it calls <function>), the SOURCES
#       and the LIBRARIES, and converts it to <name>.efi. Target <name>_efi
#       builds it (not part of "all"); its FOYER_IMAGE_FILE property is the
#       path of the .efi.
#   foyer_board_module(<module> ENTRY <function> [TYPE driver|application])
#       Declares the image of a reference-board module whose sources came
#       from foyer_board_sources(<module> ...). TYPE defaults to driver.
#   foyer_images()
#       Called by foyer_finish_product(). Target "images" (make image) makes
#       out/foyer.efi, out/foyer.ffs,
#       out/board.fv (the driver, its pictures and every board driver) and out/board.efi
#       (the board module "loader", an application with board.fv inside).

include(${CMAKE_CURRENT_LIST_DIR}/FileGuids.cmake)

set(FOYER_PYTHON "/usr/bin/python3" CACHE FILEPATH "Python that runs the build tools")
set(FOYER_OUTPUT_DIR "${PROJECT_SOURCE_DIR}/out" CACHE PATH "Where make image puts the images")

set(FOYER_IMAGE_LINKER_SCRIPT "${PROJECT_SOURCE_DIR}/platform/crt/image.ld")
set(FOYER_ELF2PE "${PROJECT_SOURCE_DIR}/tools/pe/elf2pe.py")
set(FOYER_MAKE_FFS "${PROJECT_SOURCE_DIR}/tools/fv/make_ffs.py")
set(FOYER_MAKE_FV "${PROJECT_SOURCE_DIR}/tools/fv/make_fv.py")
set(FOYER_SVG_TO_BMP "${PROJECT_SOURCE_DIR}/tools/pictures/svg_to_bmp.py")
set(FOYER_IMAGE_DIR "${PROJECT_BINARY_DIR}/images")

# Position-independent, with nothing from the host's C library; relative
# relocations only, which the converter turns into base relocations.
set(FOYER_IMAGE_LINK_OPTIONS
    -nostdlib -pie -Wl,--no-dynamic-linker -Wl,--gc-sections -Wl,-T,${FOYER_IMAGE_LINKER_SCRIPT}
    -Wl,-z,norelro -Wl,-z,noexecstack -Wl,-z,max-page-size=0x1000 -Wl,--build-id=none -Wl,--hash-style=gnu
    -Wl,-z,text -Wl,--no-undefined)

# Every library target the given ones link, however deep, so that one
# linker group holds them all (the C runtime in foyer_platform serves the
# dependency libraries that come after it).
function(foyer__all_libraries out)
  set(pending ${ARGN})
  set(found)
  while(pending)
    list(POP_FRONT pending library)
    if(NOT TARGET ${library} OR library IN_LIST found)
      continue()
    endif()
    list(APPEND found ${library})
    get_target_property(linked ${library} INTERFACE_LINK_LIBRARIES)
    if(linked)
      list(APPEND pending ${linked})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(foyer_uefi_image name)
  cmake_parse_arguments(PARSE_ARGV 1 IMAGE "" "TYPE;ENTRY;HII" "LIBRARIES;SOURCES")
  if(NOT IMAGE_TYPE MATCHES "^(driver|application)$")
    message(FATAL_ERROR "foyer_uefi_image(${name}): TYPE must be driver or application")
  endif()
  if(NOT IMAGE_ENTRY)
    message(FATAL_ERROR "foyer_uefi_image(${name}): ENTRY names the image's entry function")
  endif()

  set(elf ${name}_elf)
  add_executable(${elf} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/platform/crt/entry.cpp ${IMAGE_SOURCES})
  set_target_properties(${elf} PROPERTIES OUTPUT_NAME ${name}.elf RUNTIME_OUTPUT_DIRECTORY ${FOYER_IMAGE_DIR}
                                          LINK_DEPENDS ${FOYER_IMAGE_LINKER_SCRIPT})
  foyer__common_target(${elf})
  target_compile_definitions(${elf} PRIVATE FOYER_IMAGE_ENTRY=${IMAGE_ENTRY})
  target_link_options(${elf} PRIVATE ${FOYER_IMAGE_LINK_OPTIONS})
  foyer__all_libraries(libraries ${IMAGE_LIBRARIES})
  set(archives)
  foreach(library IN LISTS libraries)
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND archives $<TARGET_FILE:${library}>)
    endif()
  endforeach()
  add_dependencies(${elf} ${libraries})
  target_link_libraries(${elf} PRIVATE -Wl,--start-group ${archives} -Wl,--end-group)

  set(efi ${FOYER_IMAGE_DIR}/${name}.efi)
  set(hii_option)
  set(hii_depends)
  if(IMAGE_HII)
    set(hii_option --hii ${IMAGE_HII})
    set(hii_depends ${IMAGE_HII})
  endif()
  add_custom_command(
    OUTPUT ${efi}
    COMMAND ${FOYER_PYTHON} ${FOYER_ELF2PE} --subsystem ${IMAGE_TYPE} ${hii_option} $<TARGET_FILE:${elf}> ${efi}
    DEPENDS ${elf} ${FOYER_ELF2PE} ${hii_depends}
    COMMENT "Converting ${name} to PE32+"
    VERBATIM)
  add_custom_target(${name}_efi DEPENDS ${efi})
  set_target_properties(${name}_efi PROPERTIES FOYER_IMAGE_FILE ${efi})
endfunction()

function(foyer_board_module module)
  cmake_parse_arguments(PARSE_ARGV 1 MODULE "" "TYPE;ENTRY" "")
  if(NOT MODULE_TYPE)
    set(MODULE_TYPE driver)
  endif()
  if(NOT MODULE_TYPE MATCHES "^(driver|application)$")
    message(FATAL_ERROR "foyer_board_module(${module}): TYPE must be driver or application")
  endif()
  if(NOT MODULE_ENTRY)
    message(FATAL_ERROR "foyer_board_module(${module}): ENTRY names the module's entry function")
  endif()
  set_property(GLOBAL APPEND PROPERTY FOYER_BOARD_IMAGE_MODULES ${module})
  set_property(GLOBAL PROPERTY FOYER_BOARD_${module}_TYPE ${MODULE_TYPE})
  set_property(GLOBAL PROPERTY FOYER_BOARD_${module}_ENTRY ${MODULE_ENTRY})
endfunction()

# A firmware file of an image: PE32, its name, then SECTIONS (make_ffs.py
# options) whose inputs are DEPENDS.
function(foyer__firmware_file output guid type name image_target)
  cmake_parse_arguments(PARSE_ARGV 5 FILE "" "" "SECTIONS;DEPENDS")
  get_target_property(efi ${image_target} FOYER_IMAGE_FILE)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FOYER_OUTPUT_DIR}
    COMMAND ${FOYER_PYTHON} ${FOYER_MAKE_FFS} --guid ${guid} --type ${type} --pe32 ${efi} --ui ${name}
            ${FILE_SECTIONS} -o ${output}
    DEPENDS ${image_target} ${efi} ${FOYER_MAKE_FFS} ${FILE_DEPENDS}
    COMMENT "Building the firmware file of ${name}"
    VERBATIM)
endfunction()

function(foyer__copy_to_output target file)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${FOYER_OUTPUT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FOYER_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${FOYER_OUTPUT_DIR}/${name}
    DEPENDS ${target} ${file}
    VERBATIM)
endfunction()

# A test image of the machine tests: out/<name>.efi, built by make image.
function(foyer_output_image name)
  foyer__copy_to_output(${name}_efi ${FOYER_IMAGE_DIR}/${name}.efi)
  add_custom_target(${name} DEPENDS ${FOYER_OUTPUT_DIR}/${name}.efi)
  if(TARGET images)
    add_dependencies(images ${name})
  endif()
endfunction()

# The driver: out/foyer.efi and its firmware file out/foyer.ffs. The
# strings and the setup data come from the resources when they are built.
function(foyer__driver_images out_files)
  set(hii)
  set(sections)
  set(depends)
  if(TARGET foyer_generated)
    set(hii HII ${PROJECT_BINARY_DIR}/resources/engine.hpk)
    set(setup_data ${PROJECT_BINARY_DIR}/resources/setup_data.bin)
    # The resource compiler writes the whole section content: the sub-type
    # GUID (FOYER_SETUP_DATA_SUBTYPE_GUID), then the blob.
    set(sections --freeform-content ${setup_data})
    set(depends foyer_generated ${setup_data})
  endif()
  # The digests of the flash drivers built here, which a downloaded image's
  # driver is checked against.
  set(built_drivers ${PROJECT_BINARY_DIR}/generated/built_flash_drivers.cpp)
  set(driver_arguments)
  set(driver_depends)
  if(TARGET board_flash_driver_efi)
    get_target_property(flash_driver board_flash_driver_efi FOYER_IMAGE_FILE)
    set(driver_arguments --driver ${flash_driver})
    set(driver_depends board_flash_driver_efi ${flash_driver})
  endif()
  set(settings_tool ${PROJECT_SOURCE_DIR}/tools/build_settings/compile_build_settings.py)
  add_custom_command(
    OUTPUT ${built_drivers}
    COMMAND ${FOYER_PYTHON} ${settings_tool} --built-drivers ${built_drivers} ${driver_arguments}
    DEPENDS ${settings_tool} ${driver_depends}
    COMMENT "Listing the digests of the built flash drivers"
    VERBATIM)
  foyer_uefi_image(foyer TYPE driver ENTRY SetupEngineEntry LIBRARIES foyer_product foyer_platform ${hii}
                   SOURCES ${built_drivers})
  if(TARGET foyer_generated)
    add_dependencies(foyer_efi foyer_generated)
  endif()
  foyer__copy_to_output(foyer_efi ${FOYER_IMAGE_DIR}/foyer.efi)
  set(ffs ${FOYER_OUTPUT_DIR}/foyer.ffs)
  foyer__firmware_file(${ffs} ${FOYER_DRIVER_FILE_GUID} driver Foyer foyer_efi SECTIONS ${sections}
                       DEPENDS ${depends})
  set(${out_files} ${FOYER_OUTPUT_DIR}/foyer.efi ${ffs} PARENT_SCOPE)
endfunction()

# The POST screen's pictures: each SVG of resources/pictures rasterised to a
# BMP in a freeform file with one raw section.
function(foyer__picture_files out_files)
  set(files)
  set(pairs ${FOYER_PICTURE_FILES})
  while(pairs)
    list(POP_FRONT pairs picture guid)
    set(svg ${PROJECT_SOURCE_DIR}/resources/pictures/${picture}.svg)
    set(bmp ${FOYER_IMAGE_DIR}/pictures/${picture}.bmp)
    set(ffs ${FOYER_IMAGE_DIR}/pictures/${picture}.ffs)
    add_custom_command(
      OUTPUT ${ffs}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${FOYER_IMAGE_DIR}/pictures
      COMMAND ${FOYER_PYTHON} ${FOYER_SVG_TO_BMP} ${svg} ${bmp}
      COMMAND ${FOYER_PYTHON} ${FOYER_MAKE_FFS} --guid ${guid} --type freeform --raw ${bmp} -o ${ffs}
      DEPENDS ${svg} ${FOYER_SVG_TO_BMP} ${FOYER_MAKE_FFS}
      COMMENT "Drawing the picture ${picture}"
      VERBATIM)
    list(APPEND files ${ffs})
  endwhile()
  set(${out_files} ${files} PARENT_SCOPE)
endfunction()

# Board drivers become files of the volume; the loader application is
# returned for embedding.
function(foyer__board_images out_files out_loader)
  get_property(modules GLOBAL PROPERTY FOYER_BOARD_IMAGE_MODULES)
  set(files)
  set(loader)
  foreach(module IN LISTS modules)
    get_property(type GLOBAL PROPERTY FOYER_BOARD_${module}_TYPE)
    get_property(entry GLOBAL PROPERTY FOYER_BOARD_${module}_ENTRY)
    if(NOT TARGET board_${module})
      message(FATAL_ERROR "foyer_board_module(${module}): no sources; add them with foyer_board_sources")
    endif()
    if(module STREQUAL "loader")
      if(NOT type STREQUAL "application")
        message(FATAL_ERROR "the board module loader must be TYPE application")
      endif()
      set(loader ${module})
      continue()
    endif()
    foyer_uefi_image(board_${module} TYPE ${type} ENTRY ${entry} LIBRARIES board_${module} foyer_platform)
    foyer_board_file_guid(${module} guid)
    set(ffs ${FOYER_IMAGE_DIR}/board_${module}.ffs)
    foyer__firmware_file(${ffs} ${guid} ${type} ${module} board_${module}_efi)
    list(APPEND files ${ffs})
  endforeach()
  set(${out_files} ${files} PARENT_SCOPE)
  set(${out_loader} ${loader} PARENT_SCOPE)
endfunction()

# out/board.efi: the loader with the volume in its read-only data, as
# gBoardVolume and gBoardVolumeSize.
function(foyer__loader_image module volume)
  get_property(entry GLOBAL PROPERTY FOYER_BOARD_${module}_ENTRY)
  set(source ${PROJECT_BINARY_DIR}/generated/board_volume.S)
  file(WRITE ${source}.in
       "// The board's firmware volume, built into the loader.\n"
       "  .section .rodata.board_volume, \"a\"\n"
       "  .balign 16\n"
       "  .globl gBoardVolume\n"
       "  .hidden gBoardVolume\n"
       "gBoardVolume:\n"
       "  .incbin \"${volume}\"\n"
       "gBoardVolumeEnd:\n"
       "  .balign 8\n"
       "  .globl gBoardVolumeSize\n"
       "  .hidden gBoardVolumeSize\n"
       "gBoardVolumeSize:\n"
       "  .quad gBoardVolumeEnd - gBoardVolume\n"
       "  .section .note.GNU-stack, \"\", @progbits\n")
  configure_file(${source}.in ${source} COPYONLY)
  set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${volume})
  foyer_uefi_image(board TYPE application ENTRY ${entry} LIBRARIES board_${module} foyer_platform
                   SOURCES ${source})
  add_custom_target(board_volume DEPENDS ${volume})
  add_dependencies(board_elf board_volume)
  foyer__copy_to_output(board_efi ${FOYER_IMAGE_DIR}/board.efi)
endfunction()

function(foyer_images)
  if(NOT FOYER_UEFI)
    return()
  endif()
  set(outputs)
  set(volume_files)
  # The dispatcher loads the files in volume order: the board's drivers
  # (the debug listener and the variable overlay among them) come before
  # the driver that relies on them.
  foyer__board_images(board_files loader)
  list(APPEND volume_files ${board_files})
  if(TARGET foyer_product)
    foyer__driver_images(driver_outputs)
    list(APPEND outputs ${driver_outputs})
    list(APPEND volume_files ${FOYER_OUTPUT_DIR}/foyer.ffs)
    foyer__picture_files(picture_files)
    list(APPEND volume_files ${picture_files})
  endif()
  # Data files that other folders add (fonts, the board's image package).
  # Each comes with the target that makes it, in its own folder.
  get_property(extra_files GLOBAL PROPERTY FOYER_EXTRA_VOLUME_FILES)
  get_property(extra_targets GLOBAL PROPERTY FOYER_EXTRA_VOLUME_TARGETS)
  list(APPEND volume_files ${extra_files})

  set(volume ${FOYER_OUTPUT_DIR}/board.fv)
  add_custom_command(
    OUTPUT ${volume}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FOYER_OUTPUT_DIR}
    COMMAND ${FOYER_PYTHON} ${FOYER_MAKE_FV} -o ${volume} ${volume_files}
    DEPENDS ${volume_files} ${extra_targets} ${FOYER_MAKE_FV}
    COMMENT "Building the board's firmware volume"
    VERBATIM)
  list(APPEND outputs ${volume})

  if(loader)
    foyer__loader_image(${loader} ${volume})
    list(APPEND outputs ${FOYER_OUTPUT_DIR}/board.efi)
  endif()
  add_custom_target(images DEPENDS ${outputs})
endfunction()
