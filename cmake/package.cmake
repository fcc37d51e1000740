# `cmake --install build`, or `cpack` in the build folder for a .deb.
install(TARGETS gravemire gravemire-server)
install(DIRECTORY content DESTINATION share/gravemire)
install(FILES packaging/gravemire.desktop DESTINATION share/applications)
install(FILES packaging/gravemire.png DESTINATION share/icons/hicolor/128x128/apps)
install(FILES README.md packaging/NOTICES.md DESTINATION share/doc/gravemire)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "The Gravemire developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is opened at run time, and so escapes the scan for libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vollkorn, fonts-lato, libgl1, libegl1, libgles2")
include(CPack)
