# The default report layouts, copied beside the program as the folder "berichte" (read-only once
# installed; the program seeds the writable report folder in the data folder from it). The test and
# benchmark programs get the same copy beside them.
set(ZQ_BERICHTE_QUELLE "${CMAKE_SOURCE_DIR}/resources/berichte")
add_custom_target(zq_berichte ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${ZQ_BERICHTE_QUELLE}" "${CMAKE_BINARY_DIR}/berichte"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${ZQ_BERICHTE_QUELLE}" "${CMAKE_BINARY_DIR}/tests/berichte"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${ZQ_BERICHTE_QUELLE}" "${CMAKE_BINARY_DIR}/bench/berichte"
  COMMENT "Berichtsvorlagen kopieren")
# The certificate layouts of every payroll year, made from one template.
include("${CMAKE_SOURCE_DIR}/resources/elstb/ELStB.cmake")
foreach(t zq_bericht zq_druck)
  if(TARGET ${t})
    add_dependencies(${t} zq_berichte)
  endif()
endforeach()
