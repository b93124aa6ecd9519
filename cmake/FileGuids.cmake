# Name GUIDs of the files in the board's firmware volume, all in one place.
# A board maker refers to the driver's file by FOYER_DRIVER_FILE_GUID. Each
# reference-board module's file takes a GUID derived from its module name
# under FOYER_BOARD_FILE_NAMESPACE, so a new module needs no entry here and
# keeps its GUID from build to build.

set(FOYER_DRIVER_FILE_GUID "0187151E-BBE5-4CD7-A054-5E4552FA8C96")
set(FOYER_BOARD_FILE_NAMESPACE "38B07C86-E526-4DD3-9715-BF650789A415")

# The sub-type GUID of the driver's setup-data section.
set(FOYER_SETUP_DATA_SUBTYPE_GUID "FE612B72-203C-47B1-8560-A66D946EB371")

function(foyer_board_file_guid module out)
  string(UUID guid NAMESPACE ${FOYER_BOARD_FILE_NAMESPACE} NAME "reference_board/${module}" TYPE SHA1 UPPER)
  set(${out} ${guid} PARENT_SCOPE)
endfunction()
