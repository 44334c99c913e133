# Where `cmake --install` puts the game, as paths relative to the install prefix. Debian's
# layout for games: the executable in games/, its data in share/games/velkora/. The game
# finds its data from its own location through the relative path between the two, so an
# installation works wherever its prefix is and no absolute path is compiled in.
# On Windows the installer puts the executable at the top of the game's folder in Program
# Files and its data in data/: a folder holding resources/ beside the executable is then
# the unpacked zip, never the installed game. Windows has no private raylib (it is linked
# in); its entry names the data folder, which the game never writes either.
include(GNUInstallDirs)

if(WIN32)
    set(_gamesdir ".")
    set(_gamedatadir "data")
    set(_privatelibdir "data")
else()
    set(_gamesdir "games")
    set(_gamedatadir "${CMAKE_INSTALL_DATADIR}/games/velkora")
    set(_privatelibdir "lib/velkora")
endif()
set(VELKORA_INSTALL_GAMESDIR "${_gamesdir}" CACHE STRING
    "Folder of the executable, relative to the install prefix")
set(VELKORA_INSTALL_GAMEDATADIR "${_gamedatadir}" CACHE STRING
    "Folder of the game's data (its resources/), relative to the install prefix")
set(VELKORA_INSTALL_PRIVATELIBDIR "${_privatelibdir}" CACHE STRING
    "Folder of the game's private copy of raylib, relative to the install prefix")

foreach(dir VELKORA_INSTALL_GAMESDIR VELKORA_INSTALL_GAMEDATADIR VELKORA_INSTALL_PRIVATELIBDIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} must be relative to the install prefix: ${${dir}}")
    endif()
endforeach()

# The same relations, seen from the executable's folder ("/p" stands for any prefix).
file(RELATIVE_PATH VELKORA_GAME_FOLDER_FROM_EXECUTABLE
    "/p/${VELKORA_INSTALL_GAMESDIR}" "/p/${VELKORA_INSTALL_GAMEDATADIR}")
file(RELATIVE_PATH VELKORA_PRIVATELIB_FROM_EXECUTABLE
    "/p/${VELKORA_INSTALL_GAMESDIR}" "/p/${VELKORA_INSTALL_PRIVATELIBDIR}")
