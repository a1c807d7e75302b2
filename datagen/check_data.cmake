# Runs the generator twice into separate folders, requires byte-identical
# output, then checks the formats of what it made.
#   -DGENERATOR=... -DCHECKER=... -DWORK=<scratch folder>

file(REMOVE_RECURSE ${WORK})
foreach(run a b)
    execute_process(COMMAND ${GENERATOR} data ${WORK}/${run}/data RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "generator failed writing the data files")
    endif()
    execute_process(COMMAND ${GENERATOR} splash ${WORK}/${run}/splash.bmp RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "generator failed writing the splash picture")
    endif()
endforeach()

file(GLOB_RECURSE made RELATIVE ${WORK}/a ${WORK}/a/*)
list(LENGTH made count)
# 7 data files and the splash, and two larger drawings of each of the 5 pictures
if(NOT count EQUAL 18)
    message(FATAL_ERROR "expected 18 files, the generator made: ${made}")
endif()
foreach(file ${made})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${file} ${WORK}/b/${file}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${file} differs between two runs of the generator")
    endif()
endforeach()

execute_process(COMMAND ${CHECKER} ${WORK}/a/data ${WORK}/a/splash.bmp RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the generated files failed their checks")
endif()
file(REMOVE_RECURSE ${WORK})
