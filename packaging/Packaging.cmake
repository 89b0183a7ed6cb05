# Installing and packaging. `cmake --install` lays out a relocatable tree: the programs in
# bin, the game's data in share/mirelock/assets (share/games/mirelock in the Debian package;
# the game finds it from its own folder), a desktop entry, AppStream metainfo, icons in the hicolor theme, manual pages and
# the licences. CPack turns the same tree into a Debian package (scripts/package).

include(GNUInstallDirs)

set(MIRELOCK_APP_ID io.github.mirelock.mirelock)
set(MIRELOCK_HOMEPAGE https://mirelock.github.io/)
set(MIRELOCK_MAINTAINER "The Mirelock developers <maintainers@mirelock.invalid>")
# The day this version was released; the manual pages show it and the metainfo and the Debian
# changelog must list this version with it.
set(MIRELOCK_RELEASE_DATE 2026-12-16)
option(MIRELOCK_DEBIAN_PACKAGE
       "Install the Debian copyright file and changelog in place of the plain licence file" OFF)

# Where the game's data goes: Debian keeps a game's data under share/games.
if(MIRELOCK_DEBIAN_PACKAGE)
    set(data_default ${CMAKE_INSTALL_DATADIR}/games/mirelock)
else()
    set(data_default ${CMAKE_INSTALL_DATADIR}/mirelock)
endif()
set(MIRELOCK_INSTALL_DATADIR ${data_default} CACHE STRING
    "Where the game's data (its assets folder) is installed, under the prefix")
# The installed game finds its data from its own folder, so that the tree stays relocatable.
if(IS_ABSOLUTE "${MIRELOCK_INSTALL_DATADIR}")
    set(data_full ${MIRELOCK_INSTALL_DATADIR})
else()
    set(data_full ${CMAKE_INSTALL_PREFIX}/${MIRELOCK_INSTALL_DATADIR})
endif()
file(RELATIVE_PATH data_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${data_full})
# For the manual page.
set(MIRELOCK_DATA_FROM_PROGRAM ${data_from_program})
set(MIRELOCK_DATA_FULL ${data_full})
set(MIRELOCK_BIN_FULL ${CMAKE_INSTALL_FULL_BINDIR})
target_compile_definitions(mirelock_platform PRIVATE
                           MIRELOCK_DATA_FROM_PROGRAM="${data_from_program}")

set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/mirelock)

# A new version needs its release entry in the metainfo and in the Debian changelog.
file(READ ${packaging_dir}/${MIRELOCK_APP_ID}.metainfo.xml metainfo)
string(FIND "${metainfo}"
       "<release version=\"${PROJECT_VERSION}\" date=\"${MIRELOCK_RELEASE_DATE}\">" release_at)
file(STRINGS ${packaging_dir}/debian/changelog changelog_top LIMIT_COUNT 1)
if(release_at EQUAL -1 OR NOT changelog_top MATCHES "^mirelock \\(${PROJECT_VERSION}-1\\) ")
    message(FATAL_ERROR "packaging/${MIRELOCK_APP_ID}.metainfo.xml and packaging/debian/"
                        "changelog must list release ${PROJECT_VERSION} of ${MIRELOCK_RELEASE_DATE}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${packaging_dir}/${MIRELOCK_APP_ID}.metainfo.xml ${packaging_dir}/debian/changelog
             ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE.txt)

# Programs.
foreach(program mirelock mirelock-worldgen)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# The game's data, the font with its licence beside it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/textures ${CMAKE_SOURCE_DIR}/assets/sounds
                  ${CMAKE_SOURCE_DIR}/assets/music
                  ${CMAKE_SOURCE_DIR}/assets/icons
        DESTINATION ${MIRELOCK_INSTALL_DATADIR}/assets)
# The font is DejaVu Serif Bold, byte for byte: the Debian package links to Debian's own copy
# (fonts-dejavu-core, a dependency) instead of shipping another; other installs ship the file.
set(MIRELOCK_SYSTEM_FONT /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf)
if(MIRELOCK_DEBIAN_PACKAGE)
    # Relative, as Debian wants a link within /usr.
    set(font_link ${data_full}/assets/fonts/ALGER.TTF)
    get_filename_component(font_folder ${font_link} DIRECTORY)
    file(RELATIVE_PATH font_target ${font_folder} ${MIRELOCK_SYSTEM_FONT})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${font_folder}\")
        file(CREATE_LINK \"${font_target}\" \"\$ENV{DESTDIR}${font_link}\" SYMBOLIC)")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
else()
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/fonts
            DESTINATION ${MIRELOCK_INSTALL_DATADIR}/assets)
endif()

# Desktop integration.
install(FILES ${packaging_dir}/${MIRELOCK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${MIRELOCK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}x${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${MIRELOCK_APP_ID}.png)
endforeach()

# The bash completion of both programs, one script that bash-completion loads for either.
foreach(program mirelock mirelock-worldgen)
    install(FILES ${packaging_dir}/completion/mirelock
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

# Manual pages, gzipped without a time stamp so that every build makes the same files.
set(compressed_docs)
foreach(page mirelock mirelock-worldgen)
    configure_file(${packaging_dir}/man/${page}.6.in ${packaging_out}/man/${page}.6 @ONLY)
    add_custom_command(OUTPUT ${packaging_out}/man/${page}.6.gz
                       COMMAND gzip -9nc ${packaging_out}/man/${page}.6 > ${page}.6.gz
                       DEPENDS ${packaging_out}/man/${page}.6
                       WORKING_DIRECTORY ${packaging_out}/man)
    list(APPEND compressed_docs ${packaging_out}/man/${page}.6.gz)
    install(FILES ${packaging_out}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

if(MIRELOCK_DEBIAN_PACKAGE)
    # The machine-readable copyright file holds the licence, so the package needs no other
    # (the font, a link to fonts-dejavu-core's, comes with that package's).
    file(READ ${CMAKE_SOURCE_DIR}/LICENSE code_licence)
    string(FIND "${code_licence}" "Permission is hereby granted" code_licence_at)
    string(SUBSTRING "${code_licence}" ${code_licence_at} -1 code_licence)
    foreach(text code_licence)
        # Continuation lines start with a space; an empty line is a lone dot.
        string(STRIP "${${text}}" ${text})
        string(REGEX REPLACE "\n\n" "\n.\n" ${text} "${${text}}")
        string(REPLACE "\n" "\n " ${text} "${${text}}")
        set(${text} " ${${text}}")
    endforeach()
    file(WRITE ${packaging_out}/copyright
         "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
         "Upstream-Name: Mirelock\n"
         "Source: ${MIRELOCK_HOMEPAGE}\n"
         "\n"
         "Files: *\n"
         "Copyright: 2026 The Mirelock developers\n"
         "License: Expat\n"
         "${code_licence}\n")
    add_custom_command(OUTPUT ${packaging_out}/changelog.Debian.gz
                       COMMAND gzip -9nc ${packaging_dir}/debian/changelog > changelog.Debian.gz
                       DEPENDS ${packaging_dir}/debian/changelog
                       WORKING_DIRECTORY ${packaging_out})
    list(APPEND compressed_docs ${packaging_out}/changelog.Debian.gz)
    set(doc_files ${packaging_out}/copyright ${packaging_out}/changelog.Debian.gz)
else()
    set(doc_files ${CMAKE_SOURCE_DIR}/LICENSE)
endif()
install(FILES ${doc_files} DESTINATION ${doc_dir})
add_custom_target(mirelock-docs ALL DEPENDS ${compressed_docs})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirelock)
set(CPACK_PACKAGE_VENDOR "The Mirelock developers")
set(CPACK_PACKAGE_CONTACT "${MIRELOCK_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MIRELOCK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "top-down action game in a freshly generated world\n"
    "Mirelock is a small single-player action game seen from above. Every game\n"
    "takes place in a freshly generated world of 50 by 50 tiles: dirt or sand,\n"
    "stone mountains, water and lava lakes, a winding river, a gravel path and a\n"
    "ring of stone around the edge. Fifty zombies and skeletons roam it; walk\n"
    "with W, A, S and D, sprint and sneak, and fire with the arrow keys.\n"
    "\n"
    "The package also holds mirelock-worldgen, which prints the world that a\n"
    "seed builds, so that players can share and replay worlds.")
include(CPack)

if(NOT BUILD_TESTING)
    return()
endif()

# Checks of the desktop files; the tools come from scripts/setup.
add_test(NAME desktop_entry_is_valid
         COMMAND desktop-file-validate ${packaging_dir}/${MIRELOCK_APP_ID}.desktop)
add_test(NAME metainfo_is_valid
         COMMAND ${CMAKE_COMMAND} -DMETAINFO=${packaging_dir}/${MIRELOCK_APP_ID}.metainfo.xml
                 -P ${packaging_dir}/check_metainfo.cmake)
set_tests_properties(desktop_entry_is_valid metainfo_is_valid PROPERTIES LABELS packaging)

# The installed tree: every file in its place, and the programs run from it.
add_test(NAME install_tree_is_complete
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -DPREFIX=${CMAKE_BINARY_DIR}/install-check -DBINDIR=${CMAKE_INSTALL_BINDIR}
                 -DDATADIR=${CMAKE_INSTALL_DATADIR} -DMANDIR=${CMAKE_INSTALL_MANDIR}
                 -DGAME_DATADIR=${MIRELOCK_INSTALL_DATADIR}
                 -DAPP_ID=${MIRELOCK_APP_ID} -DVERSION=${PROJECT_VERSION}
                 "-DDOC_FILES=${doc_files}"
                 -P ${packaging_dir}/check_install.cmake)
set_tests_properties(install_tree_is_complete PROPERTIES LABELS packaging)

# What the bash completion offers, and that it knows every option the programs name.
if(TARGET mirelock AND TARGET mirelock-worldgen)
    add_test(NAME bash_completion
             COMMAND bash ${packaging_dir}/check_completion.bash ${packaging_dir}/completion/mirelock
                     $<TARGET_FILE:mirelock> $<TARGET_FILE:mirelock-worldgen>)
    set_tests_properties(bash_completion PROPERTIES LABELS packaging)
endif()

# A packager's build without the tests asks for none of what only the tests need.
add_test(NAME build_without_tests
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -DBUILD_DIR=${CMAKE_BINARY_DIR}/without-tests -P ${packaging_dir}/check_without_tests.cmake)
set_tests_properties(build_without_tests PROPERTIES LABELS packaging)
