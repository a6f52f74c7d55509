# Our mends to faults of JUCE's own. Debian's installed modules stay the source:
# each patch in cmake/juce-patches/ changes one module file (its "+++ b/<module>/
# <path>" line). At configure time that file is copied into a mirror of its
# module in the build tree and patched there, and the module's sources are
# compiled from the mirror. The mirror is links to the installed files but the
# patched ones, so that the module's relative includes find the patched copy.
# A patch that no longer applies stops the configure. The README lists them.
#
# Included once, after find_package(JUCE): the module targets exist by then.

find_program(ZU_PATCH_PROGRAM patch REQUIRED)

# Links to every entry of `source` in `mirror`, but real folders along the way
# to the patched files (paths relative to `source`), which are left out.
function(_zu_mirror_juce_folder source mirror patched)
    file(MAKE_DIRECTORY "${mirror}")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
    foreach(entry IN LISTS entries)
        set(inside)
        set(is_patched FALSE)
        foreach(path IN LISTS patched)
            if(path STREQUAL entry)
                set(is_patched TRUE)
            elseif(path MATCHES "^${entry}/(.*)$")
                list(APPEND inside "${CMAKE_MATCH_1}")
            endif()
        endforeach()

        if(is_patched)
            continue()
        elseif(inside)
            if(IS_SYMLINK "${mirror}/${entry}")
                file(REMOVE "${mirror}/${entry}")
            endif()
            _zu_mirror_juce_folder("${source}/${entry}" "${mirror}/${entry}" "${inside}")
        else()
            if(IS_DIRECTORY "${mirror}/${entry}" AND NOT IS_SYMLINK "${mirror}/${entry}")
                file(REMOVE_RECURSE "${mirror}/${entry}")
            endif()
            file(CREATE_LINK "${source}/${entry}" "${mirror}/${entry}" SYMBOLIC)
        endif()
    endforeach()
endfunction()

function(_zu_patch_juce_modules)
    get_target_property(modules_root juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(mirror_root "${PROJECT_BINARY_DIR}/juce-patched-modules")
    set(staging "${mirror_root}/.staging")
    file(REMOVE_RECURSE "${staging}")

    file(GLOB patches "${PROJECT_SOURCE_DIR}/cmake/juce-patches/*.patch")
    list(SORT patches)
    set(modules)
    foreach(patch IN LISTS patches)
        file(STRINGS "${patch}" targets REGEX "^\\+\\+\\+ ")
        list(LENGTH targets count)
        if(NOT count EQUAL 1 OR NOT targets MATCHES "^\\+\\+\\+ b/(juce_[a-z_0-9]+)/([^\t\r]+)")
            message(FATAL_ERROR "${patch}: a JUCE patch changes one file, named \"+++ b/<module>/<path>\"")
        endif()
        set(module "${CMAKE_MATCH_1}")
        set(relative "${CMAKE_MATCH_2}")
        set(original "${modules_root}/${module}/${relative}")

        # A second patch of one file applies on top of the first.
        set(input "${original}")
        if(EXISTS "${staging}/${module}/${relative}")
            set(input "${staging}/${module}/${relative}")
        endif()
        get_filename_component(folder "${staging}/${module}/${relative}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        execute_process(
            COMMAND "${ZU_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=-
                    --output "${staging}/${module}/${relative}.new" --input "${patch}" "${input}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "The JUCE patch ${patch} does not apply to ${original} any more: "
                "JUCE has changed. Mend the patch (or drop it if JUCE mended the fault).\n${output}")
        endif()
        file(RENAME "${staging}/${module}/${relative}.new" "${staging}/${module}/${relative}")

        list(APPEND modules "${module}")
        list(APPEND "patched_${module}" "${relative}")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}" "${original}")
    endforeach()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/juce-patches")

    list(REMOVE_DUPLICATES modules)
    foreach(module IN LISTS modules)
        list(REMOVE_DUPLICATES "patched_${module}")
        _zu_mirror_juce_folder("${modules_root}/${module}" "${mirror_root}/${module}" "${patched_${module}}")
        foreach(relative IN LISTS "patched_${module}")
            if(IS_SYMLINK "${mirror_root}/${module}/${relative}")
                file(REMOVE "${mirror_root}/${module}/${relative}")
            endif()
            # Only a changed patch touches the copy (and rebuilds the module).
            file(COPY_FILE "${staging}/${module}/${relative}" "${mirror_root}/${module}/${relative}" ONLY_IF_DIFFERENT)
        endforeach()

        # The module's own sources from the mirror: their includes relative to
        # themselves then find the patched files. Its headers, as every other
        # target includes them, stay the installed ones.
        get_target_property(target juce::${module} ALIASED_TARGET)
        get_target_property(sources ${target} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${modules_root}/${module}/" "${mirror_root}/${module}/")
        set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
        message(STATUS "JUCE's ${module} is compiled from ${mirror_root}/${module}, patched: ${patched_${module}}")
    endforeach()
    file(REMOVE_RECURSE "${staging}")
endfunction()

_zu_patch_juce_modules()
