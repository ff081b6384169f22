# The check schemas of the ELSTER stand-in (written by us, see resources/elster), beside the program
# as the folder "elster" (read-only once installed), and beside the test and benchmark programs.
# The wage tax return has one schema per year; they are made from two templates.
set(ZQ_ELSTER_QUELLE "${CMAKE_SOURCE_DIR}/resources/elster")
set(ZQ_ELSTER_ERZEUGT "${CMAKE_BINARY_DIR}/elster-erzeugt")
foreach(JAHR RANGE 2010 2020)
  configure_file("${ZQ_ELSTER_QUELLE}/LStA_bis2020.xsd.in" "${ZQ_ELSTER_ERZEUGT}/LStA_${JAHR}.xsd" @ONLY)
endforeach()
foreach(JAHR RANGE 2021 2030)
  configure_file("${ZQ_ELSTER_QUELLE}/LStA_ab2021.xsd.in" "${ZQ_ELSTER_ERZEUGT}/LStA_${JAHR}.xsd" @ONLY)
  configure_file("${ZQ_ELSTER_QUELLE}/LStA_Nutzdaten_ab2021.xsd.in" "${ZQ_ELSTER_ERZEUGT}/LStA_${JAHR}_Nutzdaten.xsd" @ONLY)
endforeach()
file(GLOB ZQ_ELSTER_FEST CONFIGURE_DEPENDS "${ZQ_ELSTER_QUELLE}/*.xsd")
set(ZQ_ELSTER_BEFEHLE)
foreach(ziel elster tests/elster bench/elster)
  list(APPEND ZQ_ELSTER_BEFEHLE
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${ZQ_ELSTER_ERZEUGT}" "${CMAKE_BINARY_DIR}/${ziel}"
    COMMAND ${CMAKE_COMMAND} -E copy ${ZQ_ELSTER_FEST} "${CMAKE_BINARY_DIR}/${ziel}/")
endforeach()
add_custom_target(zq_elsterschemas ALL ${ZQ_ELSTER_BEFEHLE} COMMENT "ELSTER-Schemas kopieren")
if(TARGET zq_eric)
  add_dependencies(zq_eric zq_elsterschemas)
endif()
