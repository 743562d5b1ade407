# Runs GENERATOR with ARGUMENT, then compares each of FILES (separated by commas) in OUTPUT_DIR with the
# file of the same name in EXPECTED_DIR.
string(REPLACE "," ";" FILES "${FILES}")
file(MAKE_DIRECTORY ${OUTPUT_DIR})
foreach(name IN LISTS FILES)
    file(REMOVE ${OUTPUT_DIR}/${name})
endforeach()

execute_process(COMMAND ${GENERATOR} ${ARGUMENT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} ${ARGUMENT} failed: ${result}")
endif()

foreach(name IN LISTS FILES)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/${name} ${EXPECTED_DIR}/${name}
        RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "${OUTPUT_DIR}/${name} differs from ${EXPECTED_DIR}/${name}")
    endif()
endforeach()
