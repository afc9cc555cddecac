# cmake -DMKICONS=... -DDATA_DIR=... -DCOMMITTED=... -DWORK=... -P check_icons.cmake
# Draws the web icons afresh into WORK and fails unless each committed one in
# COMMITTED has the same bytes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${MKICONS} ${DATA_DIR} web ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mkicons ${DATA_DIR} web ${WORK} failed: ${status}")
endif()
foreach(name icon-192.png icon-512.png icon-maskable-512.png)
  if(NOT EXISTS ${COMMITTED}/${name})
    message(FATAL_ERROR "${COMMITTED}/${name} is missing")
  endif()
  file(SHA256 ${WORK}/${name} drawn)
  file(SHA256 ${COMMITTED}/${name} kept)
  if(NOT drawn STREQUAL kept)
    message(FATAL_ERROR "${COMMITTED}/${name} is not what mkicons draws now; "
                        "redraw it with: mkicons ${DATA_DIR} web ${COMMITTED}")
  endif()
endforeach()
