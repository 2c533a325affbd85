# The "Samples" folder beside the program: real .ods files that the office
# makes from the flat spreadsheets under data/samples.
set(SAMPLE_SOURCES
  "${CMAKE_SOURCE_DIR}/data/samples/Inventory.fods"
  "${CMAKE_SOURCE_DIR}/data/samples/Quarterly Sales.fods"
  "${CMAKE_SOURCE_DIR}/data/samples/Timetable.fods"
)
find_program(SOFFICE soffice REQUIRED)
set(SAMPLES_DIR ${CMAKE_BINARY_DIR}/Samples)
set(SAMPLE_OUTPUTS)
foreach(source IN LISTS SAMPLE_SOURCES)
  get_filename_component(name "${source}" NAME_WE)
  list(APPEND SAMPLE_OUTPUTS "${SAMPLES_DIR}/${name}.ods")
endforeach()

add_custom_command(
  OUTPUT ${SAMPLE_OUTPUTS}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-samples.sh ${SOFFICE} ${SAMPLES_DIR} ${CMAKE_BINARY_DIR}/samples-profile ${SAMPLE_SOURCES}
  DEPENDS ${SAMPLE_SOURCES} ${CMAKE_SOURCE_DIR}/scripts/make-samples.sh
  COMMENT "Making the sample spreadsheets with the office"
  VERBATIM)
add_custom_target(tablornis_samples DEPENDS ${SAMPLE_OUTPUTS})
add_dependencies(tablornis tablornis_samples)
