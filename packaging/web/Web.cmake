# The web build of the game (scripts/package-web): mirelock.js and mirelock.wasm, the assets
# packed beside them in mirelock.data, and the page, index.html.
set_target_properties(mirelock PROPERTIES SUFFIX ".js")
target_link_options(mirelock PRIVATE
    # The browser's WebGL 1 (OpenGL ES 2), with the client-side arrays Allegro draws from.
    "SHELL:-s FULL_ES2=1"
    "SHELL:-s MIN_WEBGL_VERSION=1"
    "SHELL:-s USE_SDL=0"
    "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/sdl_support.js"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['mirelock_sdl_support']"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    # The page hears the program's status when it ends (--verify, the menu's Exit).
    "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','callMain','addRunDependency','removeRunDependency']"
    "-lidbfs.js"
    # The data the game reads, loaded (with the page's loading bar) before main.
    "SHELL:--exclude-file *.py"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
