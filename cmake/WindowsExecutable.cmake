# What makes velkora.exe a Windows program a player expects: no console window behind the
# game, the game's icon and version in its properties, and nothing to ship beside it (the
# C and C++ runtimes, SDL2 and raylib are linked in; only Windows' own DLLs are imported).
set(VELKORA_WINDOWS_ICON "${CMAKE_BINARY_DIR}/packaging/velkora.ico")
set(_icon_pngs "")
foreach(size 16 32 48 64 128 256)
    list(APPEND _icon_pngs "${VELKORA_ICONS_DIR}/${size}x${size}/velkora.png")
endforeach()
# The icons are drawn with the other pictures; Windows wants them in one .ico.
find_program(VELKORA_CONVERT convert REQUIRED)
add_custom_command(
    OUTPUT "${VELKORA_WINDOWS_ICON}"
    COMMAND "${VELKORA_CONVERT}" ${_icon_pngs} "${VELKORA_WINDOWS_ICON}"
    DEPENDS ${_icon_pngs}
    COMMENT "Gathering the icons into velkora.ico"
    VERBATIM)
add_custom_target(velkora_windows_icon DEPENDS "${VELKORA_WINDOWS_ICON}")
add_dependencies(velkora_windows_icon velkora_assets)

configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/velkora.rc.in"
    "${CMAKE_BINARY_DIR}/packaging/velkora.rc" @ONLY)
target_sources(velkora PRIVATE "${CMAKE_BINARY_DIR}/packaging/velkora.rc")
set_source_files_properties("${CMAKE_BINARY_DIR}/packaging/velkora.rc" PROPERTIES
    OBJECT_DEPENDS "${VELKORA_WINDOWS_ICON}")
add_dependencies(velkora velkora_windows_icon)
target_link_options(velkora PRIVATE -mwindows -static -static-libgcc -static-libstdc++)
