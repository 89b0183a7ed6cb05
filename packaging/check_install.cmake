# Installs a build into a fresh folder and checks that every file the game, a desktop and a
# reader of manual pages look for is there, and that the installed programs run.
# cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DMANDIR=... -DGAME_DATADIR=...
#       -DAPP_ID=...
#       -DVERSION=... -DDOC_FILES=<the documentation files, a list> -P check_install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    ${BINDIR}/mirelock
    ${BINDIR}/mirelock-worldgen
    ${GAME_DATADIR}/assets/fonts/ALGER.TTF
    ${GAME_DATADIR}/assets/fonts/LICENSE.txt
    ${DATADIR}/applications/${APP_ID}.desktop
    ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
    ${MANDIR}/man6/mirelock.6.gz
    ${MANDIR}/man6/mirelock-worldgen.6.gz
    ${DATADIR}/bash-completion/completions/mirelock
    ${DATADIR}/bash-completion/completions/mirelock-worldgen)
foreach(doc ${DOC_FILES})
    get_filename_component(name ${doc} NAME)
    list(APPEND expected ${DATADIR}/doc/mirelock/${name})
endforeach()
foreach(texture dirt stone water sand gravel lava player zombie skeleton bullet bullet2)
    list(APPEND expected ${GAME_DATADIR}/assets/textures/${texture}.png)
endforeach()
foreach(sound player_shot skeleton_shot mob_hit player_hit zombie_death skeleton_death
              player_death menu_click lava_hiss player_hurt)
    list(APPEND expected ${GAME_DATADIR}/assets/sounds/${sound}.wav)
endforeach()
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected ${GAME_DATADIR}/assets/icons/${size}x${size}.png)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(file ${expected})
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "the install lacks ${file}")
    endif()
endforeach()

# From an unrelated working directory, as a desktop starts it.
execute_process(COMMAND ${PREFIX}/${BINDIR}/mirelock --version WORKING_DIRECTORY /
                RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^mirelock ${VERSION}\nCopyright ")
    message(FATAL_ERROR "installed mirelock --version: status ${status}, output '${version}'")
endif()
execute_process(COMMAND ${PREFIX}/${BINDIR}/mirelock-worldgen 7 WORKING_DIRECTORY /
                RESULT_VARIABLE status OUTPUT_VARIABLE world)
string(REGEX MATCHALL "[^\n]+" lines "${world}")
list(LENGTH lines line_count)
if(NOT status EQUAL 0 OR line_count LESS 51)
    message(FATAL_ERROR "installed mirelock-worldgen 7: status ${status}, ${line_count} lines")
endif()
file(REMOVE_RECURSE ${PREFIX})
