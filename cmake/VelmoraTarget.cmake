# Common settings for every target of the project: strict Qt, warnings as errors.
function(velmora_strict target)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_CAST_FROM_BYTEARRAY
        QT_NO_URL_CAST_FROM_STRING
        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
        QT_NO_FOREACH
        QT_NO_KEYWORDS
        QT_USE_QSTRINGBUILDER
        QT_STRICT_ITERATORS)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
        -Wnon-virtual-dtor -Woverloaded-virtual)
endfunction()

# velmora_library(NAME SOURCES ... DEPS ...): one folder, one static library.
# Its classes are described to the QML modules that link it (a dialog's base,
# say), so that the QML tools know what a skin's host derives from.
function(velmora_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    qt_extract_metatypes(${name})
    velmora_strict(${name})
endfunction()

# The QML modules among `deps` and those Qt Quick ones whose types every module
# names (colours, items), as DEPENDENCIES for qt_add_qml_module: the QML tools
# follow a C++ type to its module only through these. A module is known here
# once its folder has been added, so modules are added before those using them.
function(velmora_qml_dependencies out)
    set(uris QtQuick)
    foreach(dep ${ARGN})
        if(TARGET ${dep})
            get_target_property(uri ${dep} QT_QML_MODULE_URI)
            if(uri)
                list(APPEND uris ${uri})
            endif()
        endif()
    endforeach()
    set(${out} ${uris} PARENT_SCOPE)
endfunction()

# velmora_qml_module(NAME URI uri QML_FILES ... SINGLETONS ... SOURCES ... DEPS ...):
# one folder, one static library that is also a QML module of that URI. Its
# plugin is optional: where the library is linked (the program, the meeting
# library that the program loads later, a test) its types are registered by
# the library itself, so the engine needs no plugin to find.
function(velmora_qml_module name)
    cmake_parse_arguments(ARG "" "URI" "QML_FILES;SINGLETONS;SOURCES;RESOURCES;DEPS" ${ARGN})
    qt_add_library(${name} STATIC)
    if(ARG_SINGLETONS)
        set_source_files_properties(${ARG_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
    string(REPLACE "." "/" modulePath ${ARG_URI})
    velmora_qml_dependencies(dependencies ${ARG_DEPS})
    qt_add_qml_module(${name}
        URI ${ARG_URI}
        VERSION 1.0
        OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${modulePath}
        # Where the compiler finds the modules this one imports, so that it
        # can turn their bindings into C++ instead of leaving them to the
        # interpreter at run time.
        IMPORT_PATH ${PROJECT_BINARY_DIR}/qml
        DEPENDENCIES ${dependencies}
        QML_FILES ${ARG_SINGLETONS} ${ARG_QML_FILES}
        SOURCES ${ARG_SOURCES}
        RESOURCES ${ARG_RESOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Qml Qt6::Quick)
    velmora_strict(${name})
endfunction()
