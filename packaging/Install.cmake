# Installing and packaging: `cmake --install` puts the program in <prefix>/bin, the shipped read-only data
# in <prefix>/share/norvane, and the launcher, the MIME package and the icons where the desktop finds them.
# Each user's writable files are made under $XDG_DATA_HOME/norvane at the first start, never here.
include(GNUInstallDirs)

install(TARGETS norvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program is linked from the layers' objects: of our libraries it ships only the browser module.
install(TARGETS norvane_web LIBRARY DESTINATION lib/norvane)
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
# The launcher, the MIME package, the type icons and the program's icon (scalable/apps/norvane.svg).
install(DIRECTORY ${NORVANE_DESKTOP_STAGE}/ DESTINATION ${CMAKE_INSTALL_DATADIR})

# The package's documents: the copyright file and the changelog, compressed as Debian wants them.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog norvane_changelog_head LIMIT_COUNT 1)
if(NOT norvane_changelog_head MATCHES "^norvane \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog must begin with an entry for version ${PROJECT_VERSION}")
endif()
find_program(GZIP_PROGRAM gzip REQUIRED)
set(NORVANE_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${NORVANE_CHANGELOG_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${NORVANE_CHANGELOG_GZ}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
add_custom_target(norvane_changelog ALL DEPENDS ${NORVANE_CHANGELOG_GZ})
install(FILES packaging/debian/copyright ${NORVANE_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/norvane)
# The manual page.
set(NORVANE_MANPAGE_GZ ${CMAKE_BINARY_DIR}/packaging/norvane.1.gz)
add_custom_command(OUTPUT ${NORVANE_MANPAGE_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/norvane.1 > ${NORVANE_MANPAGE_GZ}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/norvane.1 VERBATIM)
add_custom_target(norvane_manpage ALL DEPENDS ${NORVANE_MANPAGE_GZ})
install(FILES ${NORVANE_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Lintian's overrides, in the Debian package only.
install(CODE "
    if(\"\$ENV{DESTDIR}\" MATCHES \"/_CPack_Packages/\")   # cpack stages the package with DESTDIR
        file(INSTALL \"${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides\"
             DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\" RENAME norvane)
    endif()")

# After an install into a prefix, the desktop's caches of that prefix are updated, so its file types,
# launcher and icons are known at once. Not for a staged install (DESTDIR, the Debian package): there
# the caches belong to the target system, and dpkg's triggers update them when the package is installed.
install(CODE [[
    set(share "${CMAKE_INSTALL_PREFIX}/share")
    if("$ENV{DESTDIR}" STREQUAL "" AND NOT CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
        find_program(NORVANE_UPDATE_MIME update-mime-database)
        find_program(NORVANE_UPDATE_DESKTOP update-desktop-database)
        find_program(NORVANE_UPDATE_ICONS gtk-update-icon-cache)
        if(NORVANE_UPDATE_MIME)
            message(STATUS "Updating the MIME database: ${share}/mime")
            # Its note that a prefix outside XDG_DATA_DIRS is not searched is shown only on failure.
            execute_process(COMMAND ${NORVANE_UPDATE_MIME} "${share}/mime" RESULT_VARIABLE failed
                            OUTPUT_VARIABLE said ERROR_VARIABLE said)
            if(failed)
                message(WARNING "update-mime-database ${share}/mime failed: the file types are not known yet\n${said}")
            endif()
        else()
            message(WARNING "update-mime-database not found (package shared-mime-info): run it on ${share}/mime")
        endif()
        if(NORVANE_UPDATE_DESKTOP)
            message(STATUS "Updating the desktop database: ${share}/applications")
            execute_process(COMMAND ${NORVANE_UPDATE_DESKTOP} -q "${share}/applications")
        endif()
        if(NORVANE_UPDATE_ICONS AND EXISTS "${share}/icons/hicolor/index.theme")
            execute_process(COMMAND ${NORVANE_UPDATE_ICONS} -q -f "${share}/icons/hicolor")
        endif()
    endif()
]])

# A Debian package from the same rules: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME norvane)
set(CPACK_PACKAGE_VENDOR "Norvane developers")
set(CPACK_PACKAGE_CONTACT "Norvane developers <dev@norvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor, runner and debugger for Perl and CGI scripts")
# The long description; CPack puts the summary above it as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Norvane is a desktop IDE for Perl and CGI scripts. It holds up to ten
script windows with a highlighting editor, code templates, bookmarks and
find and replace across all open scripts.
.
Scripts run, are syntax-checked and are debugged with the installed perl
and its own debugger. A script's CGI request is composed on its input
page (query strings, query files, a form captured in the embedded
browser, input files, interactive input); its output is shown as text or
in the browser, with its errors in a grid.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://norvane.org/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The browser module lives in a private folder and is loaded by path: no shlibs file and no ldconfig
# trigger for it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/DebNoLdconfig.cmake)
# Besides the libraries found by dpkg-shlibdeps: the interpreter, the plug-ins and helpers Qt loads at
# run time, the icon theme and the fonts. Names dpkg-shlibdeps also finds are left to it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "perl, perl-doc, libqt6svg6, libqt6webengine6-data, breeze-icon-theme, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libfile-mimeinfo-perl")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "default-mysql-server")
include(CPack)
