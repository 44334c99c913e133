# What `cmake --install` puts where (paths from InstallLayout.cmake and GNUInstallDirs):
# the executable, its resources (never a file a player kept in the build tree), the desktop
# entry, the icons, the AppStream metainfo, the man page, and the copyright and licence
# texts. Files that carry the version or a date are generated here from packaging/.
set(VELKORA_APP_ID "org.velkora.Velkora")
set(VELKORA_PACKAGING_SOURCE "${CMAKE_SOURCE_DIR}/packaging")
set(VELKORA_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
set(VELKORA_ICON_SIZES 16 32 48 64 128 256)

# The release date in the changelog's own format (RFC 2822).
execute_process(COMMAND date -u -R -d "${VELKORA_RELEASE_DATE} 12:00:00"
    OUTPUT_VARIABLE VELKORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)

# The font's licence paragraph, read from the copy of its Debian copyright file that also
# travels with the font as resources/Font-LICENSE.txt.
file(READ "${VELKORA_DOTGOTHIC16_LICENSE}" _font_copyright)
string(REGEX MATCH "License: OFL-1.1\n( [^\n]*\n)+" VELKORA_FONT_LICENSE_TEXT "${_font_copyright}")
if(NOT VELKORA_FONT_LICENSE_TEXT)
    message(FATAL_ERROR "No OFL-1.1 licence text found in ${VELKORA_DOTGOTHIC16_LICENSE}")
endif()
string(STRIP "${VELKORA_FONT_LICENSE_TEXT}" VELKORA_FONT_LICENSE_TEXT)

configure_file("${VELKORA_PACKAGING_SOURCE}/velkora.desktop"
    "${VELKORA_PACKAGING_OUT}/${VELKORA_APP_ID}.desktop" COPYONLY)
configure_file("${VELKORA_PACKAGING_SOURCE}/velkora.metainfo.xml.in"
    "${VELKORA_PACKAGING_OUT}/${VELKORA_APP_ID}.metainfo.xml" @ONLY)
configure_file("${VELKORA_PACKAGING_SOURCE}/velkora.6.in" "${VELKORA_PACKAGING_OUT}/velkora.6" @ONLY)
configure_file("${VELKORA_PACKAGING_SOURCE}/changelog.in" "${VELKORA_PACKAGING_OUT}/changelog" @ONLY)
configure_file("${VELKORA_PACKAGING_SOURCE}/copyright.in" "${VELKORA_PACKAGING_OUT}/copyright" @ONLY)

# Man pages and changelogs are installed compressed; -n keeps the bytes the same on every run.
foreach(doc velkora.6 changelog)
    execute_process(COMMAND gzip -9nc INPUT_FILE "${VELKORA_PACKAGING_OUT}/${doc}"
        OUTPUT_FILE "${VELKORA_PACKAGING_OUT}/${doc}.gz" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# raylib 6 is not in Debian 12. One that is not the system's travels with the game as a
# private library, found by the executable's runpath and by nothing else on the system.
get_target_property(_raylib_library raylib LOCATION)
if(_raylib_library MATCHES "^/(usr/)?lib/")
    set(_private_raylib_default OFF)
else()
    set(_private_raylib_default ON)
endif()
option(VELKORA_PRIVATE_RAYLIB "Install raylib privately beside the game" ${_private_raylib_default})

install(TARGETS velkora RUNTIME DESTINATION "${VELKORA_INSTALL_GAMESDIR}")
# Only what the asset tool makes: a build tree that was played also holds the player's best
# score, settings and replays, and a log, which are nobody else's to install.
install(DIRECTORY "${VELKORA_RESOURCES_DIR}/" DESTINATION "${VELKORA_INSTALL_GAMEDATADIR}/resources"
    FILES_MATCHING PATTERN "*.png" PATTERN "*.ogg" PATTERN "*.ttf" PATTERN "*.fs"
    PATTERN "Font-LICENSE.txt")

if(VELKORA_PRIVATE_RAYLIB)
    get_target_property(_raylib_soname raylib IMPORTED_SONAME_RELEASE)
    if(NOT _raylib_soname)
        get_target_property(_raylib_soname raylib IMPORTED_SONAME)
    endif()
    if(NOT _raylib_soname)
        message(FATAL_ERROR "raylib's soname is unknown; it cannot be installed privately")
    endif()
    set(_private_raylib "${CMAKE_BINARY_DIR}/private/${_raylib_soname}")
    # Stripped, as Debian wants every shared library it installs.
    add_custom_command(OUTPUT "${_private_raylib}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/private"
        COMMAND "${CMAKE_STRIP}" --strip-unneeded --remove-section=.comment
                --remove-section=.note -o "${_private_raylib}" "${_raylib_library}"
        DEPENDS "${_raylib_library}"
        COMMENT "Stripping the private copy of raylib"
        VERBATIM)
    add_custom_target(velkora_private_raylib ALL DEPENDS "${_private_raylib}")
    install(FILES "${_private_raylib}" DESTINATION "${VELKORA_INSTALL_PRIVATELIBDIR}"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set_target_properties(velkora PROPERTIES
        INSTALL_RPATH "$ORIGIN/${VELKORA_PRIVATELIB_FROM_EXECUTABLE}")
endif()

install(FILES "${VELKORA_PACKAGING_OUT}/${VELKORA_APP_ID}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${VELKORA_PACKAGING_OUT}/${VELKORA_APP_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size ${VELKORA_ICON_SIZES})
    install(FILES "${VELKORA_ICONS_DIR}/${size}x${size}/velkora.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${VELKORA_PACKAGING_OUT}/velkora.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${VELKORA_PACKAGING_OUT}/copyright" "${VELKORA_PACKAGING_OUT}/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}")
