# Resources: the driver's HII package list, the setup-data section and the
# generated headers, compiled from the readable sources in resources/.
#
#   ${PROJECT_BINARY_DIR}/resources/engine.hpk        engine string package list
#   ${PROJECT_BINARY_DIR}/resources/setup_data.bin    setup-data section content
#   ${PROJECT_BINARY_DIR}/generated/resources/engine_strings.h
#   ${PROJECT_BINARY_DIR}/generated/resources/setup_variables.h
#   ${PROJECT_BINARY_DIR}/generated/resources/build_settings.h
#
# The custom target foyer_generated builds them all; foyer_product depends
# on it, like every other target of the tree (cmake/Foyer.cmake).

set(FOYER_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter for the build tools")

set(FOYER_RESOURCES_DIR ${PROJECT_BINARY_DIR}/resources)
set(FOYER_GENERATED_RESOURCES_DIR ${PROJECT_BINARY_DIR}/generated/resources)
set(FOYER_ENGINE_HPK ${FOYER_RESOURCES_DIR}/engine.hpk)
set(FOYER_SETUP_DATA_BIN ${FOYER_RESOURCES_DIR}/setup_data.bin)
file(MAKE_DIRECTORY ${FOYER_RESOURCES_DIR} ${FOYER_GENERATED_RESOURCES_DIR})

set(foyer_strings_dir ${PROJECT_SOURCE_DIR}/resources/strings)
file(GLOB foyer_string_sources CONFIGURE_DEPENDS ${foyer_strings_dir}/*.strings)
set(foyer_strings_tool ${PROJECT_SOURCE_DIR}/tools/strings/compile_strings.py)
# The console's glyphs for the engine's texts past ASCII travel in the same
# package list.
set(foyer_console_font_tool ${PROJECT_SOURCE_DIR}/tools/fonts/make_console_font.py)
set(foyer_console_font ${FOYER_RESOURCES_DIR}/console_font.bin)
set(foyer_console_face ${FOYER_DEPS_DIR}/fonts/wqy-microhei.ttc)
add_custom_command(
  OUTPUT ${foyer_console_font}
  COMMAND ${FOYER_PYTHON} ${foyer_console_font_tool} ${foyer_console_face} ${foyer_strings_dir} ${foyer_console_font}
  DEPENDS ${foyer_console_font_tool} ${foyer_strings_tool} ${foyer_console_face} ${foyer_strings_dir}/languages.txt
          ${foyer_string_sources}
  COMMENT "Drawing the console glyphs of the engine strings"
  VERBATIM)
add_custom_command(
  OUTPUT ${FOYER_ENGINE_HPK} ${FOYER_GENERATED_RESOURCES_DIR}/engine_strings.h
  COMMAND ${FOYER_PYTHON} ${foyer_strings_tool} ${foyer_strings_dir}
          --package ${FOYER_ENGINE_HPK} --header ${FOYER_GENERATED_RESOURCES_DIR}/engine_strings.h
          --add-package ${foyer_console_font}
  DEPENDS ${foyer_strings_tool} ${foyer_strings_dir}/languages.txt ${foyer_string_sources} ${foyer_console_font}
  COMMENT "Compiling the engine strings"
  VERBATIM)

# The board's setup package list, written by reference_board/setup_forms;
# its forms are prebuilt into the setup data.
set(FOYER_BOARD_FORMS_HPK ${FOYER_RESOURCES_DIR}/board_forms.hpk)
set(foyer_setup_data_source ${PROJECT_SOURCE_DIR}/resources/setup_data/foundation.toml)
set(foyer_setup_data_tool ${PROJECT_SOURCE_DIR}/tools/setupdata/compile_setup_data.py)
add_custom_command(
  OUTPUT ${FOYER_SETUP_DATA_BIN} ${FOYER_GENERATED_RESOURCES_DIR}/setup_variables.h
  COMMAND ${FOYER_PYTHON} ${foyer_setup_data_tool} ${foyer_setup_data_source}
          --output ${FOYER_SETUP_DATA_BIN} --header ${FOYER_GENERATED_RESOURCES_DIR}/setup_variables.h
          --forms ${FOYER_BOARD_FORMS_HPK}
  DEPENDS ${foyer_setup_data_tool} ${PROJECT_SOURCE_DIR}/tools/setupdata/prebuilt_forms.py
          ${foyer_setup_data_source} ${FOYER_BOARD_FORMS_HPK} board_forms_generated
  COMMENT "Compiling the setup data"
  VERBATIM)

set(foyer_build_settings_source ${PROJECT_SOURCE_DIR}/resources/build_settings.toml)
set(foyer_build_settings_tool ${PROJECT_SOURCE_DIR}/tools/build_settings/compile_build_settings.py)
add_custom_command(
  OUTPUT ${FOYER_GENERATED_RESOURCES_DIR}/build_settings.h
  COMMAND ${FOYER_PYTHON} ${foyer_build_settings_tool} ${foyer_build_settings_source}
          --header ${FOYER_GENERATED_RESOURCES_DIR}/build_settings.h
  DEPENDS ${foyer_build_settings_tool} ${foyer_build_settings_source}
  COMMENT "Compiling the build settings"
  VERBATIM)

add_custom_target(foyer_generated ALL
  DEPENDS ${FOYER_ENGINE_HPK} ${FOYER_SETUP_DATA_BIN}
          ${FOYER_GENERATED_RESOURCES_DIR}/engine_strings.h
          ${FOYER_GENERATED_RESOURCES_DIR}/setup_variables.h
          ${FOYER_GENERATED_RESOURCES_DIR}/build_settings.h)

# The tools' own tests run with the host flavour's ctest.
function(foyer_resource_tests)
  if(NOT FOYER_HOST)
    return()
  endif()
  foreach(test_name strings fonts setup_data build_settings generated_headers one_definition)
    add_test(NAME tools.${test_name}
             COMMAND ${FOYER_PYTHON} -m unittest -v test_${test_name}
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/tools)
  endforeach()
  set_tests_properties(tools.setup_data tools.strings PROPERTIES ENVIRONMENT "FOYER_BOARD_FORMS=${FOYER_BOARD_FORMS_HPK}")
  set_tests_properties(tools.generated_headers PROPERTIES
                       ENVIRONMENT "FOYER_GENERATED_DIR=${PROJECT_BINARY_DIR}/generated;CXX=${CMAKE_CXX_COMPILER}")
endfunction()
