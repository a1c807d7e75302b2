# The page's fonts, for include() from web/CMakeLists.txt after
# TREVANTA_SITE_DIR is set. Writes into the site:
#   fonts/fonts.css    @font-face rules under the design's family names
#   fonts/*.woff2      the Debian fonts cut to the characters the game shows,
#                      renamed, and emboldened where the design's bold is missing
#   licenses/...       the fonts' licences
# and defines the target trevanta_web_fonts (part of ALL). The list of what it
# writes is in TREVANTA_WEB_FONT_OUTPUTS.

get_filename_component(_repo ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

# Debian's python3 has fontTools (python3-fonttools, python3-brotli for WOFF2).
set(TREVANTA_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "A Python 3 with fontTools and brotli")

# Every character the game can show is written in these sources, so the
# subset is redone whenever one of them changes.
file(GLOB_RECURSE _font_text_sources CONFIGURE_DEPENDS
    ${_repo}/engine/*.cpp ${_repo}/engine/*.h ${_repo}/coach/*.cpp ${_repo}/coach/*.h ${_repo}/design/*.json
    ${_repo}/windows/*.cpp ${_repo}/windows/*.h
    ${_repo}/web/*.cpp ${_repo}/web/*.h ${_repo}/web/*.js ${_repo}/web/*.html ${_repo}/web/*.css)
list(FILTER _font_text_sources EXCLUDE REGEX "/web/(node_modules|fonts)/")

# design/fonts.json names the font each design face is cut from, and the
# files its subsets (one a weight) are written to.
set(_font_table ${_repo}/design/fonts.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_font_table})
file(READ ${_font_table} _font_json)
string(JSON _face_count LENGTH "${_font_json}" faces)
math(EXPR _last_face "${_face_count} - 1")
set(_font_dir ${TREVANTA_SITE_DIR}/fonts)
set(_font_files ${_font_dir}/fonts.css ${_font_dir}/characters.txt)
set(_font_originals "")
foreach(_i RANGE ${_last_face})
    string(JSON _original GET "${_font_json}" faces ${_i} file)
    list(APPEND _font_originals ${_original})
    string(JSON _weight_count LENGTH "${_font_json}" faces ${_i} webFaces)
    math(EXPR _last_weight "${_weight_count} - 1")
    foreach(_k RANGE ${_last_weight})
        string(JSON _web_file GET "${_font_json}" faces ${_i} webFaces ${_k} file)
        list(APPEND _font_files ${_font_dir}/${_web_file})
    endforeach()
endforeach()
set(_font_script ${CMAKE_CURRENT_LIST_DIR}/subset_fonts.py)
add_custom_command(
    OUTPUT ${_font_files}
    COMMAND ${TREVANTA_FONT_PYTHON} ${_font_script} ${_font_dir} ${_font_table}
            ${_repo}/engine ${_repo}/coach ${_repo}/design ${_repo}/windows ${_repo}/web
    DEPENDS ${_font_script} ${_font_table} ${_font_text_sources} ${_font_originals}
    COMMENT "Cutting the page's fonts down to the game's characters"
    VERBATIM)

set(_font_licenses
    "/usr/share/doc/fonts-ipafont-mincho/copyright|licenses/IPA-Font-License.txt"
    "/usr/share/doc/fonts-liberation2/copyright|licenses/OFL-Liberation.txt")
set(TREVANTA_WEB_FONT_OUTPUTS ${_font_files})
foreach(_pair IN LISTS _font_licenses)
    string(REPLACE "|" ";" _parts "${_pair}")
    list(GET _parts 0 _from)
    list(GET _parts 1 _to)
    add_custom_command(
        OUTPUT ${TREVANTA_SITE_DIR}/${_to}
        COMMAND ${CMAKE_COMMAND} -E copy ${_from} ${TREVANTA_SITE_DIR}/${_to}
        DEPENDS ${_from}
        VERBATIM)
    list(APPEND TREVANTA_WEB_FONT_OUTPUTS ${TREVANTA_SITE_DIR}/${_to})
endforeach()
add_custom_target(trevanta_web_fonts ALL DEPENDS ${TREVANTA_WEB_FONT_OUTPUTS})
