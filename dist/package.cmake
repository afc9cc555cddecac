# The Debian package (cpack --preset package). Its library dependencies come
# from dpkg-shlibdeps, so they follow whatever the build linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skelvandrium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SKEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SKEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# --speech talks to the service; the game plays without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Skelvandrium is a two-player shedding card game against the computer.\n"
    "Each side lays a card that matches the top card of the discard pile by\n"
    "value or suit; an eight may always be laid and lets its player choose\n"
    "the suit to match. The cards left in a hand count against its owner.\n"
    ".\n"
    "The game plays on an emulated PC screen with PC-speaker tones, full\n"
    "screen or in a window, with the keyboard, the mouse, a touch screen or\n"
    "a gamepad. With speech on it says what the screen shows and what each\n"
    "tone means, so it can be played without seeing the screen.")
include(CPack)
