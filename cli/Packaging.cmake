# The Debian package of the filter, made by CPack from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wendlet-cli)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Wendlet developers <dev@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "URL-encode or URL-decode text byte for byte, in a legacy code page if asked")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "wendlet-cli turns text into its URL-encoded or URL-decoded form byte for byte,\n\
 optionally converting from or to a legacy code page such as Big5 or GBK first.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_SOURCE_DIR}/build/deb")
include(CPack)
