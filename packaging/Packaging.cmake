# Installing and packaging. `cmake --install` lays out a relocatable tree: the programs in
# bin, the game's data in share/mirelock/assets (the game finds it at <program>/../share/
# mirelock), a desktop entry, AppStream metainfo, icons in the hicolor theme, manual pages and
# the licences. CPack turns the same tree into a Debian package (scripts/package).

include(GNUInstallDirs)

set(MIRELOCK_APP_ID io.github.mirelock.Mirelock)
set(MIRELOCK_HOMEPAGE https://mirelock.github.io/)
set(MIRELOCK_MAINTAINER "The Mirelock developers <maintainers@mirelock.invalid>")
# The day this version was released; the manual pages show it and the metainfo and the Debian
# changelog must list this version with it.
set(MIRELOCK_RELEASE_DATE 2026-12-16)
option(MIRELOCK_DEBIAN_PACKAGE
       "Install the Debian copyright file and changelog in place of the plain licence file" OFF)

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
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/textures ${CMAKE_SOURCE_DIR}/assets/fonts
                  ${CMAKE_SOURCE_DIR}/assets/sounds ${CMAKE_SOURCE_DIR}/assets/music
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mirelock/assets)

# Desktop integration.
install(FILES ${packaging_dir}/${MIRELOCK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${MIRELOCK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${packaging_dir}/icons/${size}x${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${MIRELOCK_APP_ID}.png)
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
    # The machine-readable copyright file holds both licences, so the package needs no other.
    file(READ ${CMAKE_SOURCE_DIR}/LICENSE code_licence)
    file(READ ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE.txt font_notice)
    string(FIND "${font_notice}" "Permission is hereby granted" font_licence_at)
    string(SUBSTRING "${font_notice}" ${font_licence_at} -1 font_licence)
    string(FIND "${code_licence}" "Permission is hereby granted" code_licence_at)
    string(SUBSTRING "${code_licence}" ${code_licence_at} -1 code_licence)
    foreach(text code_licence font_licence)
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
         "${code_licence}\n"
         "\n"
         "Files: assets/fonts/*\n"
         "Copyright: 2003 Bitstream, Inc.\n"
         "Comment: DejaVu Serif Bold from the DejaVu fonts, installed as\n"
         " usr/share/mirelock/assets/fonts/ALGER.TTF. DejaVu's changes to the Bitstream Vera\n"
         " fonts are in the public domain.\n"
         "License: Bitstream-Vera\n"
         "${font_licence}\n")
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

# Checks of the desktop files; the tools come from scripts/setup.
add_test(NAME desktop_entry_is_valid
         COMMAND desktop-file-validate ${packaging_dir}/${MIRELOCK_APP_ID}.desktop)
add_test(NAME metainfo_is_valid
         COMMAND appstreamcli validate --no-net ${packaging_dir}/${MIRELOCK_APP_ID}.metainfo.xml)
set_tests_properties(desktop_entry_is_valid metainfo_is_valid PROPERTIES LABELS packaging)

# The installed tree: every file in its place, and the programs run from it.
add_test(NAME install_tree_is_complete
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -DPREFIX=${CMAKE_BINARY_DIR}/install-check -DBINDIR=${CMAKE_INSTALL_BINDIR}
                 -DDATADIR=${CMAKE_INSTALL_DATADIR} -DMANDIR=${CMAKE_INSTALL_MANDIR}
                 -DAPP_ID=${MIRELOCK_APP_ID} -DVERSION=${PROJECT_VERSION}
                 "-DDOC_FILES=${doc_files}"
                 -P ${packaging_dir}/check_install.cmake)
set_tests_properties(install_tree_is_complete PROPERTIES LABELS packaging)
