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

# The POST screen's pictures: <picture source name> <file GUID> pairs. The
# engine looks each file up by these GUIDs and reads its raw section.
set(FOYER_PICTURE_FILES
    logo                  7BB28B99-61BB-11D5-9A5D-0090273FC14D
    overclock_badge       214CF916-E34D-4A0A-A67D-982509783C14
    digit_0               5B201283-4CD5-4DD6-B300-8F39EE82B66D
    digit_1               C515A6B9-69D3-4019-BC1B-1E3946BFADDA
    digit_2               86ED18E3-AFBE-4AA8-9B48-22B513E39B31
    digit_3               73984CDE-E166-AAA3-4139-025659B480D5
    digit_4               2729DA2E-6D75-42C0-B1B3-974BC070C3C8
    digit_5               74D09D73-EA28-4C3B-98F7-7D6387F03AD5
    digit_6               E137C6D3-4F2B-B718-A67D-62DCBD60E041
    digit_7               8ED397B7-4555-4E5D-A3F6-5E2EF7E707EC
    digit_8               F86BDB9F-9701-419B-95F4-2CDFBEEB8E08
    digit_9               7D18864E-A967-4647-966F-3CF2077C6677
    percent_mark          64319970-9EDB-49BC-A7D0-F08C6056A3B2
    high_resolution_badge 88EAB212-C64F-4DE0-B83C-0DBE614EEACC)
