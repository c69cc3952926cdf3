# The Debian package: `cmake --build build --target package` (or scripts/package) makes
# ombrel_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrel)
set(CPACK_PACKAGE_VENDOR "Ombrel")
set(CPACK_PACKAGE_CONTACT "Ombrel developers <ombrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make printed picture calendars")
set(CPACK_PACKAGE_DESCRIPTION
    "Ombrel makes wall calendars from your own pictures: name a calendar, choose its page, \
design one template for all twelve months, give each month a picture and print the pages. \
Calendars can be packed into one .cal file, which opens with a double-click.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ombrel.example.org/")
# The shared libraries (Qt 6, libwmf, ...) come from dpkg-shlibdeps; these are loaded at run
# time or called, so no library link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-liberation2, cups-client")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, xdg-utils")
include(CPack)
