# Runs the manual generator on a source it must refuse and checks that it
# fails, says why, and leaves no pages behind.
# Variables: TOOL, SOURCE, OUTPUT (a fresh folder), EXPECT (a regular expression).
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${TOOL} ${SOURCE} ${OUTPUT}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(result EQUAL 0)
    message(FATAL_ERROR "the generator accepted ${SOURCE}")
endif()
if(NOT errors MATCHES "${EXPECT}")
    message(FATAL_ERROR "expected a message matching '${EXPECT}', got:\n${errors}")
endif()
if(EXISTS ${OUTPUT}/1.bmp)
    message(FATAL_ERROR "the generator wrote pages although it failed")
endif()
