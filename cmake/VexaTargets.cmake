# Helpers shared by the engine, game, app, test and bench targets.

# Warnings for a target built from our own sources.
function(vexa_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VEXA_WERROR}>:-Werror>)
endfunction()

# vexa_add_library(<name> SOURCES <files...> [DEPENDS <targets...>] [DEFINITIONS <defs...>])
#
# A static library whose headers are included from the project root. While a folder has no
# sources yet it becomes an INTERFACE library with the same usage requirements, so everything
# that depends on it still configures and links.
function(vexa_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;DEFINITIONS")
    if(arg_SOURCES)
        add_library(${name} STATIC ${arg_SOURCES})
        vexa_set_warnings(${name})
        set(scope PUBLIC)
    else()
        message(STATUS "${name}: no sources yet, interface only")
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} ${scope} ${arg_DEPENDS})
    target_compile_definitions(${name} ${scope} ${arg_DEFINITIONS})
endfunction()

# Links the engine and game libraries into an executable in full. Components register
# themselves from static objects in their .cpp files; nothing references those objects, so a
# plain static link would drop them. The override makes the same libraries reached through
# other targets (vexa_app links vexa_game normally) use the same feature, which CMake requires.
function(vexa_link_whole target)
    foreach(lib IN ITEMS vexa_game vexa_engine)
        get_target_property(type ${lib} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
            set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
        else()
            target_link_libraries(${target} PRIVATE ${lib})
        endif()
    endforeach()
endfunction()
