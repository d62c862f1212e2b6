# Removes what an installation put in place: every file of its manifest, then the
# folders of the game's own (share/quibbler-sim/..., share/doc/quibbler-sim) that
# are left empty. Shared folders such as bin/ or share/icons/ stay.
#
#   cmake -DMANIFEST=<build>/install_manifest.txt -P Uninstall.cmake
#
# A DESTDIR in the environment is put before every path, as it was when installing.

if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "No ${MANIFEST}: nothing was installed from this build folder.")
endif()
file(STRINGS "${MANIFEST}" names)
set(folders "")
foreach(name IN LISTS names)
    set(file "$ENV{DESTDIR}${name}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing: ${file}")
        file(REMOVE "${file}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND folders "${folder}")
endforeach()

# Deepest first, so that a folder emptied by its subfolders goes too.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    while(folder MATCHES "/quibbler-sim(/|$)" AND IS_DIRECTORY "${folder}")
        file(GLOB left "${folder}/*" "${folder}/.*")
        if(left)
            break()
        endif()
        message(STATUS "Removing: ${folder}/")
        file(REMOVE_RECURSE "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
