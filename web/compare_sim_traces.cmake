# Plays the same matches with the native simulator and the WebAssembly one
# and requires byte-identical traces: the page runs the very game the desktop
# runs. A handful of seeds, a few hundred matches in all.
#
#   cmake -DNODE=... -DWASM_SIM=... -DNATIVE_SIM=... -DWORK=... -P compare_sim_traces.cmake

foreach(var NODE WASM_SIM NATIVE_SIM WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
if(NOT EXISTS ${NATIVE_SIM})
    message(FATAL_ERROR "no native simulator at ${NATIVE_SIM}")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# seed:matches; the last seed is the largest unsigned 64-bit number, which
# JavaScript's own numbers could not hold.
set(runs 1:120 2026:100 18446744073709551615:80)

foreach(run ${runs})
    string(REPLACE ":" ";" parts ${run})
    list(GET parts 0 seed)
    list(GET parts 1 matches)
    set(native ${WORK}/native-${seed}.jsonl)
    set(wasm ${WORK}/wasm-${seed}.jsonl)

    execute_process(COMMAND ${NATIVE_SIM} --matches ${matches} --seed ${seed} --trace ${native}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "native simulator failed (${rc}): ${native_err}")
    endif()
    execute_process(COMMAND ${NODE} ${WASM_SIM} --matches ${matches} --seed ${seed} --trace ${wasm}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE wasm_out ERROR_VARIABLE wasm_err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "WebAssembly simulator failed (${rc}): ${wasm_err}")
    endif()

    file(SIZE ${native} size)
    if(size LESS 1000)
        message(FATAL_ERROR "the native trace of seed ${seed} is nearly empty (${size} bytes)")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${native} ${wasm} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "seed ${seed}: the WebAssembly trace differs from the native one (${native}, ${wasm})")
    endif()

    # The summaries agree too, apart from the timing line and its figures.
    foreach(out native_out wasm_out)
        string(REGEX REPLACE "[^\n]*seconds[^\n]*\n" "" ${out} "${${out}}")
    endforeach()
    if(NOT native_out STREQUAL wasm_out)
        message(FATAL_ERROR "seed ${seed}: the summaries differ:\n${native_out}\n--\n${wasm_out}")
    endif()
    message(STATUS "seed ${seed}: ${matches} matches, ${size} bytes of trace, identical")
endforeach()

# Bad arguments are refused the same way by both.
foreach(sim ${NATIVE_SIM} ${WASM_SIM})
    if(sim MATCHES "\\.js$")
        set(cmd ${NODE} ${sim})
    else()
        set(cmd ${sim})
    endif()
    execute_process(COMMAND ${cmd} --matches 0 --seed 1 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "--matches wants a whole number")
        message(FATAL_ERROR "${sim} took --matches 0 (exit ${rc}): ${err}")
    endif()
endforeach()
