# The headers worth precompiling. Whole Qt modules are not: GCC instantiates the templates that their inline
# functions use again for every source file.
set(TRQ_CORE_HEADERS <QDateTime> <QDebug> <QMap> <QObject> <QPointer> <QTimer> <QVariant> <QVector>
    <algorithm> <cmath> <functional> <memory> <optional>)
set(TRQ_WIDGET_HEADERS ${TRQ_CORE_HEADERS} <QApplication> <QPainter> <QWidget>)

# trq_add_library(<name> <public dependency>...)
#
# Declares one of the shared libraries. Its folders add their files with target_sources().
function(trq_add_library name)
    add_library(${name} SHARED ${name}global.h)
    add_library(TRQ::${name} ALIAS ${name})
    string(TOUPPER ${name} upper_name)
    set_target_properties(${name} PROPERTIES
        DEFINE_SYMBOL ${upper_name}_LIBRARY
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    target_compile_features(${name} PUBLIC cxx_std_17)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/trq>)
    target_link_libraries(${name} PUBLIC ${ARGN})

    # CMake 3.25 does not run moc again when only a sub-folder has added files.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)

    # A call into a higher layer fails to link. Apple's linker does this by itself, and
    # Clang leaves the sanitizers' own symbols to the program.
    if(NOT APPLE AND NOT (TRQ_SANITIZERS AND CMAKE_CXX_COMPILER_ID MATCHES Clang))
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    # A library's calls to its own functions go straight to them rather than through the table that would let another
    # library replace them, as Qt's own libraries are linked; the programs are built position-independent, as Qt
    # requires, so that a function's address is the same inside the library and out of it.
    if(NOT APPLE)
        target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
    endif()
endfunction()
