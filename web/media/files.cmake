# The page's sound files, for include() from web/CMakeLists.txt after
# TREVANTA_SITE_DIR is set. Copies into the site:
#   media/audio.js                       the audio layer the page loads
#   media/tune-render.worker.js          renders the tune in a worker, ahead of playing it
#   media/js-synthesizer.min.js          the synthesizer (loaded into that worker)
#   media/libfluidsynth-2.4.6.js         FluidSynth as WebAssembly (loaded into that worker)
#   media/TimGM6mb.sf2                   the General MIDI SoundFont (Debian's timgm6mb-soundfont)
#   licenses/...                         their licences
# and defines the target trevanta_web_media (part of ALL). The list of what it
# writes is in TREVANTA_WEB_MEDIA_OUTPUTS.

set(_media_src ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(_repo ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

# The npm packages come from web/package-lock.json, installed by a step of
# their own (sh scripts/install-npm.sh), which leaves a copy of the lock file
# it installed from.
set(_npm_stamp ${_repo}/web/node_modules/.installed-lock)
file(READ ${_repo}/web/package-lock.json _npm_lock)
if(EXISTS ${_npm_stamp})
    file(READ ${_npm_stamp} _npm_installed)
endif()
if(NOT _npm_installed STREQUAL _npm_lock)
    message(FATAL_ERROR "web/node_modules does not match web/package-lock.json: run `sh scripts/install-npm.sh` first")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_repo}/web/package-lock.json ${_npm_stamp})
set(_synth ${_repo}/web/node_modules/js-synthesizer)

set(TREVANTA_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
    "The General MIDI SoundFont the page's synthesizer plays the tune with")
if(NOT EXISTS ${TREVANTA_SOUNDFONT})
    message(FATAL_ERROR "${TREVANTA_SOUNDFONT} is missing (Debian package timgm6mb-soundfont)")
endif()

# source | destination inside the site
set(_media_pairs
    "${_media_src}/audio.js|media/audio.js"
    "${_media_src}/tune-render.worker.js|media/tune-render.worker.js"
    "${_synth}/dist/js-synthesizer.min.js|media/js-synthesizer.min.js"
    "${_synth}/externals/libfluidsynth-2.4.6.js|media/libfluidsynth-2.4.6.js"
    "${TREVANTA_SOUNDFONT}|media/TimGM6mb.sf2"
    "${_media_src}/licenses/README.txt|licenses/README.txt"
    "${_synth}/LICENSE|licenses/js-synthesizer-LICENSE.txt"
    "${_synth}/externals/LICENSE.fluidsynth.txt|licenses/fluidsynth-LGPL-2.1.txt"
    "/usr/share/doc/timgm6mb-soundfont/copyright|licenses/TimGM6mb-copyright.txt"
    "/usr/share/common-licenses/GPL-2|licenses/GPL-2.txt"
)

set(TREVANTA_WEB_MEDIA_OUTPUTS "")
foreach(_pair IN LISTS _media_pairs)
    string(REPLACE "|" ";" _parts "${_pair}")
    list(GET _parts 0 _from)
    list(GET _parts 1 _to)
    set(_out ${TREVANTA_SITE_DIR}/${_to})
    add_custom_command(
        OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E copy ${_from} ${_out}
        DEPENDS ${_from}
        VERBATIM)
    list(APPEND TREVANTA_WEB_MEDIA_OUTPUTS ${_out})
endforeach()
add_custom_target(trevanta_web_media ALL DEPENDS ${TREVANTA_WEB_MEDIA_OUTPUTS})
