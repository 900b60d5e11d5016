# Installing and packaging: `cmake --install` puts the program in <prefix>/bin, the shipped read-only data
# in <prefix>/share/norvane, and the launcher, the MIME package and the icons where the desktop finds them.
# Each user's writable files are made under $XDG_DATA_HOME/norvane at the first start, never here.
include(GNUInstallDirs)

install(TARGETS norvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS norvane_web ${NORVANE_LAYER_TARGETS} LIBRARY DESTINATION lib/norvane)
install(TARGETS norvane-keeper RUNTIME DESTINATION lib/norvane)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/norvane
    PATTERN ".keep" EXCLUDE)

# The launcher, MIME package and type icons come from the file-type registration code itself.
add_executable(norvane_desktop_files packaging/desktop_files.cpp)
target_link_libraries(norvane_desktop_files PRIVATE norvane_core)
set(NORVANE_DESKTOP_STAGE ${CMAKE_BINARY_DIR}/desktop-share)
add_custom_command(OUTPUT ${NORVANE_DESKTOP_STAGE}/applications/norvane.desktop
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NORVANE_DESKTOP_STAGE}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:norvane_desktop_files> ${CMAKE_SOURCE_DIR}/data ${NORVANE_DESKTOP_STAGE}
    DEPENDS norvane_desktop_files ${NORVANE_DATA}
    COMMENT "Writing the launcher and the MIME package")
add_custom_target(norvane_desktop_share ALL DEPENDS ${NORVANE_DESKTOP_STAGE}/applications/norvane.desktop)
install(DIRECTORY ${NORVANE_DESKTOP_STAGE}/ DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/Icons/norvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# A Debian package from the same rules: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME norvane)
set(CPACK_PACKAGE_VENDOR "Norvane developers")
set(CPACK_PACKAGE_CONTACT "Norvane developers <norvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor, runner and debugger for Perl and CGI scripts")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own libraries, for dpkg-shlibdeps to resolve the program against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${NORVANE_LIBRARY_DIR})
# Besides the libraries found by dpkg-shlibdeps: the interpreter, the plug-ins and helpers Qt loads at
# run time, the icon theme and the fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "perl, perl-doc, libqt6svg6, libqt6webenginecore6-bin, libqt6webengine6-data, breeze-icon-theme, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "default-mysql-server")
include(CPack)
