# SPDX-License-Identifier: MIT
# Installs a program into one package (an install COMPONENT). A stripped installation
# (cpack, or cmake --install --strip) also drops the .comment and .note sections, which
# only name the compilers that built the program, as Debian's own packages do.
function(zorvane_install_program target component)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    set(installed "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(
                COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()"
        COMPONENT ${component})
endfunction()
