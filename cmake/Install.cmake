# What `cmake --install` puts where (GNUInstallDirs, under CMAKE_INSTALL_PREFIX
# and DESTDIR), and the Debian package that `cpack -G DEB` makes of the same.
include(GNUInstallDirs)

# XScreenSaver reads module descriptions only from the folder its own package
# made (/usr/share/xscreensaver/config on Debian): point this there when the
# prefix is not /usr.
set(ZUMBLY_XSCREENSAVER_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/xscreensaver/config"
    CACHE PATH "Where zumbly.xml goes, relative to the prefix or absolute")

set(ZUMBLY_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/res/desktop)
set(ZUMBLY_DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

if(TARGET zumbly)
  install(TARGETS zumbly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS zumbly-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages carry the version.
set(ZUMBLY_VERSION ${PROJECT_VERSION})
configure_file(${ZUMBLY_DESKTOP_DIR}/zumbly.6 ${ZUMBLY_DESKTOP_OUT}/zumbly.6 @ONLY)
configure_file(${ZUMBLY_DESKTOP_DIR}/zumbly-render.1 ${ZUMBLY_DESKTOP_OUT}/zumbly-render.1 @ONLY)
install(FILES ${ZUMBLY_DESKTOP_OUT}/zumbly.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ZUMBLY_DESKTOP_OUT}/zumbly-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${ZUMBLY_DESKTOP_DIR}/zumbly.xml DESTINATION ${ZUMBLY_XSCREENSAVER_CONFIG_DIR})
install(FILES ${ZUMBLY_DESKTOP_DIR}/zumbly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The program's own 32 x 32 icon, enlarged by whole pixels for the icon theme.
set(ZUMBLY_ICON_SIZES 32 64 128)
set(icon_files)
foreach(size IN LISTS ZUMBLY_ICON_SIZES)
  set(png ${ZUMBLY_DESKTOP_OUT}/icons/${size}x${size}/zumbly.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZUMBLY_DESKTOP_OUT}/icons/${size}x${size}
    COMMAND zumbly-res icon ${size} ${png}
    DEPENDS zumbly-res
    COMMENT "Making the ${size} x ${size} desktop icon"
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zumbly_desktop_icons ALL DEPENDS ${icon_files})

# cpack -G DEB: zumbly_<version>_amd64.deb; the libraries it needs come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumbly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zumbly")
set(CPACK_PACKAGE_CONTACT "Zumbly developers <dev@zumbly.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "night-sky screen saver with bouncing glimmets and fireworks")
# One string: several arguments would make a list, whose ';' separators end up in the text.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Stars stream across a tiled night sky while glowing characters bounce about\n"
    "and bursts of spinning stars fly out with a pop or a whistle. Runs\n"
    "full-screen (zumbly /s), as an XScreenSaver module, or off-screen\n"
    "(zumbly-render); zumbly /c opens its configuration dialog.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialogs' lettering is DejaVu, read at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
include(CPack)
