# The installed layout. The program lives in a folder of its own inside a folder that names the
# product (/opt/VoDash/vodash/), with what it finds beside itself (styles, languages, pictures,
# logo, temperature table); its users' files then land in ~/Documents/VoDash/vodash/. A `vodash`
# command on the PATH, a desktop entry and an icon in the hicolor theme go under usr/.
# Installed to "/" unless a prefix is given (a package, or a test into a temporary folder).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/" CACHE PATH "Install prefix" FORCE)
endif()
set(VODASH_APP_DIR "opt/VoDash/vodash")

install(TARGETS vodash RUNTIME DESTINATION ${VODASH_APP_DIR})
# The modules that play the alarm sound and write reports, loaded from beside the program.
install(TARGETS vodash_sound vodash_report LIBRARY DESTINATION ${VODASH_APP_DIR})
install(FILES ${VODASH_RUNTIME_DIR}/vodash.jpg ${VODASH_RUNTIME_DIR}/vodash.dat
  DESTINATION ${VODASH_APP_DIR})
install(DIRECTORY ${VODASH_RUNTIME_DIR}/Styles ${VODASH_RUNTIME_DIR}/Language
  ${VODASH_RUNTIME_DIR}/Pictures ${VODASH_RUNTIME_DIR}/Sounds DESTINATION ${VODASH_APP_DIR})
# The command: a relative link, so that it points at the program under any prefix.
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/usr/bin")
  file(CREATE_LINK "../../opt/VoDash/vodash/vodash" "${root}/usr/bin/vodash" SYMBOLIC)
  message(STATUS "Installing: ${root}/usr/bin/vodash")
]])
install(FILES ${CMAKE_SOURCE_DIR}/resources/vodash.desktop DESTINATION usr/share/applications)
install(FILES ${CMAKE_BINARY_DIR}/share/vodash.png
  DESTINATION usr/share/icons/hicolor/256x256/apps)

# The Debian package (scripts/package): the Qt 6 libraries it needs come from the program's own
# links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vodash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VoDash developers <vodash@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dashboard for a dual-fuel (diesel and gas) engine controller")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The package does not own /opt (scripts/package leaves it out of the file list, as other
# software lives there too): it is made before unpacking where it is missing.
file(WRITE ${CMAKE_BINARY_DIR}/package/preinst "#!/bin/sh\nset -e\nmkdir -p /opt\n")
file(CHMOD ${CMAKE_BINARY_DIR}/package/preinst
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/preinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
