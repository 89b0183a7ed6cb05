# The web build's libraries, all static, from the prefix that scripts/web-libraries built
# (MIRELOCK_WEB_PREFIX): the same target names as the desktop's pkg-config ones, so that the
# game's folders link them alike. wasm-ld resolves archives in any order.
set(MIRELOCK_WEB_PREFIX "" CACHE PATH "The prefix of the web build's libraries")
if(NOT EXISTS "${MIRELOCK_WEB_PREFIX}/include/allegro5/allegro.h")
    message(FATAL_ERROR "MIRELOCK_WEB_PREFIX (${MIRELOCK_WEB_PREFIX}) holds no Allegro: build it with scripts/web-libraries")
endif()

function(mirelock_web_library target)
    set(paths)
    foreach(name ${ARGN})
        set(path "${MIRELOCK_WEB_PREFIX}/lib/lib${name}.a")
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "The web build lacks ${path}: build it with scripts/web-libraries")
        endif()
        list(APPEND paths "${path}")
    endforeach()
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${MIRELOCK_WEB_PREFIX}/include"
        INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

mirelock_web_library(PkgConfig::ALLEGRO allegro-static SDL2)
mirelock_web_library(PkgConfig::ALLEGRO_PRIMITIVES allegro_primitives-static)
mirelock_web_library(PkgConfig::ALLEGRO_FONT allegro_font-static)
mirelock_web_library(PkgConfig::ALLEGRO_LOADING allegro_image-static allegro_ttf-static
    allegro_memfile-static freetype png16 z)
mirelock_web_library(PkgConfig::ALLEGRO_SOUND allegro_audio-static allegro_acodec-static
    vorbisfile vorbis ogg)
mirelock_web_library(PkgConfig::SYSTEM_LIBS png16 z)
set(MIRELOCK_SYSTEM_LIBS PkgConfig::SYSTEM_LIBS)
# WebGL comes with Emscripten's link (packaging/web/Web.cmake).
add_library(mirelock_gl INTERFACE)
