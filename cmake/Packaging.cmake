# `cpack -G DEB` in the build folder makes velkora_<version>_<arch>.deb from the install
# rules: /usr/games/velkora, its data in /usr/share/games/velkora, dependencies found by
# dpkg-shlibdeps from what the executable links. A private raylib goes to /usr/lib/velkora,
# where only the game's runpath looks.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkora)
set(CPACK_PACKAGE_VENDOR "The VELKORA developers")
set(CPACK_PACKAGE_CONTACT "The VELKORA developers <velkora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight shooter: outfly homing missiles in an endless sky")
# Debian wants the description's lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "You fly a fighter seen from above through an endless sky, shoot down the\n"
    "big target ships that appear from time to time, shake off homing missiles\n"
    "by out-turning them or dropping decoy flares, and try to survive as long\n"
    "as you can for score. Your best score is kept in your home folder.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VELKORA_PRIVATE_RAYLIB)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
        "${CPACK_PACKAGING_INSTALL_PREFIX}/${VELKORA_INSTALL_PRIVATELIBDIR}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
