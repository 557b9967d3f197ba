# Copies the game's data files (pictures *.dat, fonts *.FON) from GAME_DIR
# into STAGE_DIR and packs them into SITE_DIR/velmoran.data with its loader
# velmoran-data.js, when anything changed since the last time.
cmake_minimum_required(VERSION 3.20)
file(GLOB data RELATIVE ${GAME_DIR} ${GAME_DIR}/*.dat ${GAME_DIR}/*.FON)
if(NOT data)
  message(FATAL_ERROR "No data files in ${GAME_DIR}: build the native game_data target first")
endif()
list(SORT data)

file(MAKE_DIRECTORY ${STAGE_DIR})
file(GLOB staged RELATIVE ${STAGE_DIR} ${STAGE_DIR}/*)
set(changed FALSE)
foreach(name ${staged})
  if(NOT name IN_LIST data)
    file(REMOVE ${STAGE_DIR}/${name})
    set(changed TRUE)
  endif()
endforeach()
foreach(name ${data})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GAME_DIR}/${name} ${STAGE_DIR}/${name}
    RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
  if(differs)
    file(COPY_FILE ${GAME_DIR}/${name} ${STAGE_DIR}/${name})
    set(changed TRUE)
  endif()
endforeach()

if(changed OR NOT EXISTS ${SITE_DIR}/velmoran.data OR NOT EXISTS ${SITE_DIR}/velmoran-data.js)
  execute_process(COMMAND ${PYTHON} ${PACKAGER} velmoran.data --preload ${STAGE_DIR}@/
      --js-output=velmoran-data.js --no-node
    WORKING_DIRECTORY ${SITE_DIR} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Packing the data files failed")
  endif()
  message(STATUS "Packed ${data}")
endif()
