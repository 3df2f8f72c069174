# One library per folder of the code, each linking only the folders it may use
# (docs/architecture.md has the layers).
#
# davav_folder(TARGET SOURCES files... [USES targets...] [LIBS libraries...])
#   makes TARGET a static library of the sources that links USES (Davav's own folder
#   libraries) and LIBS (the system's). With DAVAV_LINK_CHECK, a shared object of the same
#   object files, TARGET_links, is linked beside it with -z defs: every symbol the folder
#   uses must come from USES and LIBS alone. A call into a folder it may not use then
#   fails that link, which a program linking every folder would hide (its link finds
#   the symbol anyway).
function(davav_folder target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;LIBS")
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_LIBS})
    if(DAVAV_LINK_CHECK)
        davav_link_check(${target}_links ALL OBJECTS ${target} USES ${arg_USES} LIBS ${arg_LIBS})
    endif()
endfunction()

# davav_link_check(NAME [ALL] OBJECTS targets... [SOURCES files...] USES ... LIBS ...)
#   the shared object that links the object files of the OBJECTS targets (and any further
#   SOURCES) against USES and LIBS alone, refusing any symbol they leave undefined. Built
#   with the rest unless ALL is missing (the layering test builds one of those itself).
function(davav_link_check name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "ALL" "" "OBJECTS;SOURCES;USES;LIBS")
    set(objects "")
    foreach(t ${arg_OBJECTS})
        list(APPEND objects $<TARGET_OBJECTS:${t}>)
    endforeach()
    if(arg_ALL)
        add_library(${name} SHARED ${objects} ${arg_SOURCES})
    else()
        add_library(${name} SHARED EXCLUDE_FROM_ALL ${objects} ${arg_SOURCES})
    endif()
    foreach(t ${arg_OBJECTS})
        target_include_directories(${name} PRIVATE
                                   $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
    endforeach()
    target_link_libraries(${name} PRIVATE ${arg_USES} ${arg_LIBS})
    target_link_options(${name} PRIVATE -Wl,-z,defs)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                             ${CMAKE_BINARY_DIR}/link-check)
endfunction()
