# Run by cpack after the Debian package is made (CPACK_POST_BUILD_SCRIPTS). CPack's DEB generator adds
# a postinst and a postrm that call ldconfig whenever a shared library lies below /usr/lib, also in a
# private folder that the dynamic linker never searches (ours: /usr/lib/norvane, found through the
# program's RUNPATH). The package is rebuilt without those two scripts; it has no other maintainer
# scripts (dpkg's triggers update the MIME, desktop and icon caches).
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${DPKG_DEB} -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        if(EXISTS "${tree}/DEBIAN/${script}")
            file(STRINGS "${tree}/DEBIAN/${script}" lines)
            list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[ \t]*ldconfig|fi|[ \t]*)$")
            if(lines)
                message(FATAL_ERROR "${script} does more than call ldconfig: ${lines}")
            endif()
            file(REMOVE "${tree}/DEBIAN/${script}")
        endif()
    endforeach()
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zgzip -b "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
