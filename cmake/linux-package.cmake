# What `cmake --install` puts on a Linux system, and the Debian package CPack makes of it.
#
# Installed: bin/zorvik, the desktop entry, the icon in the hicolor theme (16, 32, 48, 64 and
# scalable) and the AppStream description. The Debian package adds, in its own install component,
# the files every Debian package carries (copyright, changelog, manual page), and the AppArmor
# profile of the web page's sandbox with the maintainer scripts that put it in place.

set(ZORVIK_PACKAGE_MAINTAINER "Zorvik developers <zorvik@tamblo.com>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")
set(ZORVIK_APPSTREAM_ID com.tamblo.zorvik)
set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)
set(linux_generated ${PROJECT_BINARY_DIR}/package-files)

install(TARGETS zorvik RUNTIME DESTINATION bin)
install(FILES ${linux_resources}/zorvik.desktop DESTINATION share/applications)
foreach(size 16 32 48 64)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zorvik-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zorvik.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zorvik.svg
        DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${linux_resources}/zorvik.metainfo.xml.in
               ${linux_generated}/${ZORVIK_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${linux_generated}/${ZORVIK_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# Debian's own files: compressed with gzip -9n (no name or time stamp) as policy asks.
configure_file(${linux_resources}/changelog.in ${linux_generated}/changelog @ONLY)
configure_file(${linux_resources}/zorvik.1.in ${linux_generated}/zorvik.1 @ONLY)
foreach(file changelog zorvik.1)
  execute_process(COMMAND gzip -9nf -k ${linux_generated}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${linux_resources}/copyright ${linux_generated}/changelog.gz
        DESTINATION share/doc/zorvik COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${linux_generated}/zorvik.1.gz DESTINATION share/man/man1
        COMPONENT debian EXCLUDE_FROM_ALL)
# The profile is written in AppArmor 4's language, which an older AppArmor refuses: it is kept
# here, and the postinst copies it to /etc/apparmor.d only where the 4.0 ABI is present.
install(FILES ${linux_resources}/apparmor/zorvik DESTINATION share/zorvik/apparmor
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorvik developers")
set(CPACK_PACKAGE_CONTACT "${ZORVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for ${ZORVIK_HOME_SITE}")
# CPack copies the lines as they are: keep them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Zorvik shows the site ${ZORVIK_HOME_SITE} in one small window, the way the site
looks on a phone, and keeps an icon in the notification area. A left click on
the icon hides or shows the window; a right click opens a menu to open the site
in the default browser, show or hide the window, or quit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
# One package: the whole default install, then the Debian component on top.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};zorvik;ALL;/" "${PROJECT_BINARY_DIR};zorvik;debian;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORVIK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${ZORVIK_HOME_SITE}/")
# Depends comes from the libraries the binary links (dpkg-shlibdeps), plus the programs that no
# library link shows: WebKit's web-process sandbox runs bubblewrap and xdg-dbus-proxy, and the
# program refuses to show pages without it. tests/package checks Depends against both.
set(ZORVIK_DEB_PROGRAM_DEPENDS bubblewrap xdg-dbus-proxy)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${ZORVIK_DEB_PROGRAM_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's texts, its own pages and the site are Chinese: without a CJK font they show as
# empty boxes. Any one of these will do: Noto CJK first, as Debian's Chinese desktop task has it,
# then two smaller ones. Recommends, not Depends, so a user may decline (--no-install-recommends).
set(ZORVIK_DEB_FONT_RECOMMENDS fonts-noto-cjk fonts-wqy-microhei fonts-wqy-zenhei)
string(REPLACE ";" " | " CPACK_DEBIAN_PACKAGE_RECOMMENDS "${ZORVIK_DEB_FONT_RECOMMENDS}")
# The AppArmor profile's placement, loading and removal (resources/linux/debian).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux_resources}/debian/postinst
    ${linux_resources}/debian/postrm ${linux_resources}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
