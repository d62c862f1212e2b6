# Writes the desktop entry at install time, run from install(CODE). Its Exec key
# names the program where it will run from: the install prefix without DESTDIR,
# so a staged installation (a package build) names the final place.
#
# In: ENTRY_TEMPLATE, ENTRY_DESTINATION (relative to the prefix), PROGRAM (relative
# to the prefix), and CMAKE_INSTALL_PREFIX as the installation sets it.

# The desktop entry rules for one argument of Exec: quoted, with ", `, $ and \
# escaped inside the quotes; every backslash doubled again because the value is
# a string; % written as %%, because a lone % starts a field code.
function(quibbler_exec_argument value out)
    if(value MATCHES "[\n\r\t]")
        message(FATAL_ERROR "The desktop entry cannot name a path with a line break or tab: ${value}")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "%" "%%" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

quibbler_exec_argument("${CMAKE_INSTALL_PREFIX}/${PROGRAM}" EXEC)
set(entry "${CMAKE_INSTALL_PREFIX}/${ENTRY_DESTINATION}/quibbler-sim.desktop")
configure_file("${ENTRY_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")  # the manifest names files without DESTDIR
