# The Windows programs: GCC's runtime linked in (no MinGW DLL ships beside them), and each with
# the game's icon and its version information. scripts/package-windows makes the zip.
set(windows_dir ${CMAKE_SOURCE_DIR}/packaging/windows)
set(MIRELOCK_ICON ${CMAKE_BINARY_DIR}/mirelock.ico)
set(icon_sizes 16x16 24x24 32x32 48x48 64x64 128x128 256x256)
set(icon_pngs)
foreach(size ${icon_sizes})
    list(APPEND icon_pngs ${CMAKE_SOURCE_DIR}/assets/icons/${size}.png)
endforeach()
find_program(PYTHON3_FOR_ICON python3 REQUIRED)
add_custom_command(OUTPUT ${MIRELOCK_ICON}
    COMMAND ${PYTHON3_FOR_ICON} ${windows_dir}/make-icon ${MIRELOCK_ICON} ${icon_pngs}
    DEPENDS ${windows_dir}/make-icon ${icon_pngs}
    COMMENT "Packing the game's icon")
add_custom_target(mirelock_icon DEPENDS ${MIRELOCK_ICON})

function(mirelock_windows_program target description)
    set(MIRELOCK_RC_NAME ${target})
    set(MIRELOCK_RC_FILE ${target}.exe)
    set(MIRELOCK_RC_DESCRIPTION "${description}")
    configure_file(${windows_dir}/mirelock.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/${target}.rc PROPERTIES
        OBJECT_DEPENDS ${MIRELOCK_ICON})
    add_dependencies(${target} mirelock_icon)
endfunction()

# The zip is the installed tree: the data's assets folder lies beside the programs, and the
# game looks there first rather than in a share folder outside the unzipped one.
target_compile_definitions(mirelock_platform PRIVATE MIRELOCK_DATA_FROM_PROGRAM=".")

if(TARGET mirelock)
    mirelock_windows_program(mirelock "Mirelock, a top-down action game")
    # A windowed program: started from Explorer it opens no console window beside the game.
    set_target_properties(mirelock PROPERTIES WIN32_EXECUTABLE ON)
endif()
if(TARGET mirelock-worldgen)
    mirelock_windows_program(mirelock-worldgen "Mirelock's world preview")
endif()
