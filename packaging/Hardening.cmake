# Debian's hardening build flags (what dpkg-buildflags gives with hardening=+all) for the optimised
# builds that the Debian package is made from: fortified libc calls, stack protector, read-only
# relocations resolved at load. Not in unoptimised or sanitizer builds (fortification needs -O and
# gets in the sanitizers' way). -DNORVANE_HARDENING=OFF leaves them out.
option(NORVANE_HARDENING "Build with Debian's hardening flags (optimised builds only)" ON)
if(NORVANE_HARDENING AND NOT NORVANE_SANITIZE AND NOT NORVANE_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(norvane_cppflags "-D_FORTIFY_SOURCE=2")
    set(norvane_cxxflags "-fstack-protector-strong -Wformat -Werror=format-security")
    set(norvane_ldflags "-Wl,-z,relro -Wl,-z,now")
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                    ${DPKG_BUILDFLAGS} --get ${kind}
                            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
            if(NOT failed)
                # Only the hardening flags: optimisation, debug info and paths stay the build type's.
                separate_arguments(flags UNIX_COMMAND "${flags}")
                list(FILTER flags INCLUDE REGEX "^(-D_FORTIFY_SOURCE|-fstack-protector|-fstack-clash|-fcf-protection|-Wformat|-Werror=format|-Wl,-z,)")
                string(TOLOWER ${kind} lower)
                list(JOIN flags " " norvane_${lower})
            endif()
        endforeach()
    endif()
    separate_arguments(norvane_compile UNIX_COMMAND "${norvane_cppflags} ${norvane_cxxflags}")
    separate_arguments(norvane_link UNIX_COMMAND "${norvane_ldflags}")
    # A fortify level the toolchain already sets is replaced, not redefined.
    add_compile_options(-U_FORTIFY_SOURCE ${norvane_compile})
    add_link_options(${norvane_link})
endif()
