# Run by cpack once the .deb is made. CPack gives the three members of the
# package's outer ar archive the modes of its temporary files, which follow
# the umask of whoever builds; dpkg-deb writes 100644 whatever the umask.
# Write that mode into each member's header (bytes 40-47), in place.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${deb}" size)
    set(offset 8) # after "!<arch>\n"
    while(offset LESS size)
        file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${deb}: no ar member header at byte ${offset}")
        endif()
        math(EXPR mode_at "${offset} + 40")
        execute_process(
            COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=\"$1\" conv=notrunc status=none"
                    "${deb}" ${mode_at}
            RESULT_VARIABLE written)
        if(NOT written EQUAL 0)
            message(FATAL_ERROR "${deb}: could not set the mode of the member at byte ${offset}")
        endif()
        # Members start on even bytes.
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
