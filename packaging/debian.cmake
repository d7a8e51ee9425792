# `make package` (or `cpack` in a build tree): a Debian package of what `cmake --install` installs.
# Its dependencies are the libraries it links, as dpkg-shlibdeps finds them: on Debian the X11 platform
# plugin ships with libqt6gui6 and the sound back ends with libqt6multimedia6. The rest is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovetide)
set(CPACK_PACKAGE_VENDOR "Dovetide")
set(CPACK_PACKAGE_CONTACT "Dovetide developers <dovetide@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Diary: a month calendar joined to memo pads")
set(CPACK_PACKAGE_DESCRIPTION
    "A small single-window diary. A click on a date opens the Personal or the Business memo with the date\n\
and its day name written in. It also keeps a Jotter, phrase and time lists, one dated reminder, the\n\
date of Easter and a few unit conversions, all in plain text files in the folder it is started in.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces that stand in for the window's Windows faces: the metric twins, and Lato Black for Arial Black.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation, fonts-lato, pulseaudio | pipewire-pulse")
include(CPack)
