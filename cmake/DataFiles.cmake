# The game's data files, as the build needs them: the names come from
# engine/DataFiles.h, where the engine and the data generator read them, so
# that a name is written once. (A C++ header is their home rather than a
# CMake list, since the code that uses them is C++: it reads them without a
# build step in between, and the build only needs the list.)
#
#   trevanta_data_files(<variable> <folder>)
# sets <variable> to the full paths of the files in <folder>, the pictures'
# larger drawings (name@2x.jpg, ...) with them;
#   trevanta_larger_pictures(<variable> <file>)
# sets <variable> to the paths of the larger drawings of one picture.

set(TREVANTA_DATA_FILES_HEADER ${CMAKE_CURRENT_LIST_DIR}/../engine/DataFiles.h)
cmake_path(NORMAL_PATH TREVANTA_DATA_FILES_HEADER)

function(trevanta_larger_pictures variable file)
    file(STRINGS ${TREVANTA_DATA_FILES_HEADER} line REGEX "^inline constexpr int kLargerScales\\[\\] = {[0-9, ]+};$")
    if(NOT line)
        message(FATAL_ERROR "${TREVANTA_DATA_FILES_HEADER} names no scales for the larger pictures")
    endif()
    string(REGEX REPLACE ".*{([0-9, ]+)}.*" "\\1" scales "${line}")
    string(REPLACE "," ";" scales "${scales}")
    cmake_path(GET file EXTENSION LAST_ONLY extension)
    cmake_path(REMOVE_EXTENSION file LAST_ONLY OUTPUT_VARIABLE stem)
    set(larger "")
    foreach(scale IN LISTS scales)
        string(STRIP "${scale}" scale)
        list(APPEND larger ${stem}@${scale}x${extension})
    endforeach()
    set(${variable} ${larger} PARENT_SCOPE)
endfunction()

function(trevanta_data_files variable folder)
    # A name added to the header is a new file the build must know of.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TREVANTA_DATA_FILES_HEADER})
    file(STRINGS ${TREVANTA_DATA_FILES_HEADER} lines REGEX "^inline constexpr const char\\* k[A-Za-z]+ = \"[^\"/]+\";$")
    set(files "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*\"([^\"]+)\";$" "\\1" name "${line}")
        list(APPEND files ${folder}/${name})
        if(name MATCHES "\\.jpg$")
            trevanta_larger_pictures(larger ${folder}/${name})
            list(APPEND files ${larger})
        endif()
    endforeach()
    if(NOT files)
        message(FATAL_ERROR "${TREVANTA_DATA_FILES_HEADER} names no data file")
    endif()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()
