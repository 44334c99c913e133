# What makes a program of the game a Windows program a player expects: the game's icon and
# version in its properties, a manifest (the system's narrow calls in UTF-8, never
# elevated), nothing to ship beside it (the C and C++ runtimes, SDL2 and raylib are linked
# in; only Windows' own DLLs are imported), and for the game itself no console window.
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

# velkora_windows_program(TARGET DESCRIPTION text [CONSOLE]): the icon, version and manifest
# for TARGET, shown in its properties as DESCRIPTION, linked to need no DLL of ours. Without
# CONSOLE it opens no console window.
function(velkora_windows_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "CONSOLE" "DESCRIPTION" "")
    set(VELKORA_PROGRAM_NAME "${target}")
    set(VELKORA_PROGRAM_FILE "${target}.exe")
    set(VELKORA_PROGRAM_DESCRIPTION "${arg_DESCRIPTION}")
    set(VELKORA_PROGRAM_MANIFEST "${CMAKE_BINARY_DIR}/packaging/${target}.exe.manifest")
    set(_rc "${CMAKE_BINARY_DIR}/packaging/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in"
        "${VELKORA_PROGRAM_MANIFEST}" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in" "${_rc}" @ONLY)
    target_sources(${target} PRIVATE "${_rc}")
    set_source_files_properties("${_rc}" PROPERTIES
        OBJECT_DEPENDS "${VELKORA_WINDOWS_ICON};${VELKORA_PROGRAM_MANIFEST}")
    add_dependencies(${target} velkora_windows_icon)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    if(NOT arg_CONSOLE)
        target_link_options(${target} PRIVATE -mwindows)
    endif()
endfunction()

velkora_windows_program(velkora DESCRIPTION "VELKORA")
velkora_windows_program(velkora-verify DESCRIPTION "VELKORA replay verifier" CONSOLE)
