# Helpers shared by the engine, game, app, test and bench targets.

# Warnings for a target built from our own sources.
function(vexa_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VEXA_WERROR}>:-Werror>)
endfunction()

# vexa_add_library(<name> SOURCES <files...> [DEPENDS <targets...>] [DEFINITIONS <defs...>])
#
# A static library whose headers are included from the project root: the top of the house
# (app/), which may see everything. While a folder has no sources yet it becomes an INTERFACE
# library with the same usage requirements, so everything that depends on it still configures
# and links.
function(vexa_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;DEFINITIONS")
    _vexa_library(${name} "${arg_SOURCES}" "${PROJECT_SOURCE_DIR}" "${arg_DEPENDS}"
                  "${arg_DEFINITIONS}")
endfunction()

# vexa_add_module(<name> FOLDERS <folders...> [DEPENDS <targets...>] [DEFINITIONS <defs...>])
#
# A library of the sources below FOLDERS (paths from the project root, e.g. engine/core), one
# floor of the house. Its headers are still included as "engine/core/World.h", but from an
# include root of the module's own that holds only its folders (symbolic links into the source
# tree): a module sees the headers of the modules it links and no others, so an include that
# goes the wrong way between floors fails to compile ("No such file or directory").
# The module's static library is also linked in full into programs by vexa_link_whole.
function(vexa_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;DEPENDS;DEFINITIONS")
    set(root ${PROJECT_BINARY_DIR}/include/${name})
    # Rebuilt at each configure so a folder that left the module leaves its root too.
    file(REMOVE_RECURSE ${root})
    set(sources)
    foreach(folder IN LISTS arg_FOLDERS)
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
            message(FATAL_ERROR "${name}: no folder ${folder}")
        endif()
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    _vexa_library(${name} "${sources}" "${root}" "${arg_DEPENDS}" "${arg_DEFINITIONS}")
    if(sources)
        set_property(GLOBAL APPEND PROPERTY VEXA_MODULES ${name})
    endif()
endfunction()

function(_vexa_library name sources include_root depends definitions)
    if(sources)
        add_library(${name} STATIC ${sources})
        vexa_set_warnings(${name})
        set(scope PUBLIC)
    else()
        message(STATUS "${name}: no sources yet, interface only")
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${include_root})
    target_link_libraries(${name} ${scope} ${depends})
    target_compile_definitions(${name} ${scope} ${definitions})
endfunction()

# vexa_link_whole(<executable> [EXAMPLES])
#
# Links every engine and game module into an executable in full, and with EXAMPLES the
# example scenes' components too. Components register themselves from static objects in their
# .cpp files; nothing references those objects, so a plain static link would drop them. The
# modules' object files go into the program itself; the same libraries reached through other
# targets (vexa_app links vexa_game) then have nothing left to add, so nothing comes twice.
function(vexa_link_whole target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "EXAMPLES" "" "")
    get_property(modules GLOBAL PROPERTY VEXA_MODULES)
    if(NOT arg_EXAMPLES)
        list(REMOVE_ITEM modules vexa_examples)
    endif()
    foreach(lib IN LISTS modules)
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
        target_link_libraries(${target} PRIVATE ${lib})
    endforeach()
endfunction()
