# The two installed files of the payroll data export (index template and its DTD, see resources/dls),
# beside the program (read-only once installed) and beside the test and benchmark programs.
set(ZQ_DLS_QUELLE "${CMAKE_SOURCE_DIR}/resources/dls")
file(GLOB ZQ_DLS_DATEIEN CONFIGURE_DEPENDS "${ZQ_DLS_QUELLE}/*")
add_custom_target(zq_dlsvorlagen ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${ZQ_DLS_DATEIEN} "${CMAKE_BINARY_DIR}/"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/tests" "${CMAKE_BINARY_DIR}/bench"
  COMMAND ${CMAKE_COMMAND} -E copy ${ZQ_DLS_DATEIEN} "${CMAKE_BINARY_DIR}/tests/"
  COMMAND ${CMAKE_COMMAND} -E copy ${ZQ_DLS_DATEIEN} "${CMAKE_BINARY_DIR}/bench/"
  COMMENT "DLS-Vorlagen kopieren")
if(TARGET zq_mandanten)
  add_dependencies(zq_mandanten zq_dlsvorlagen)
endif()
