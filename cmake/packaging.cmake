# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh
# does it from a clean Release build). dpkg-shlibdeps names the Qt and C++
# runtime packages; the Hangul font is named here because nothing links it.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvalen")
set(CPACK_PACKAGE_VENDOR "The Orvalen developers")
set(CPACK_PACKAGE_CONTACT "The Orvalen developers <developers@orvalen.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure, monitor and update the Orvalen CAN repeater")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # orvalen_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# adduser: the postinst tells how to join the dialout group with it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum | fonts-noto-cjk, adduser")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvalen.org")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Orvalen configures, monitors and updates the Orvalen two-channel CAN
repeater over its RS232 line (115200 bit/s, 8N1). The package holds the
desktop program orvalen, the command-line tool orvalenctl for scripts and
production lines, and orvalen-sim, a virtual repeater on a pseudo-terminal.

Serial ports open only for members of the dialout group. A user joins it
with 'sudo adduser $USER dialout' and then logs out and in again.")

configure_file("${PROJECT_SOURCE_DIR}/dist/debian-postinst.in" "${PROJECT_BINARY_DIR}/dist/debian/postinst" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_BINARY_DIR}/dist/debian/postinst")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
