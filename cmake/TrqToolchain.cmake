# Compiler and linker settings for every target of the project.

include(CheckLinkerFlag)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# An installation finds its own libraries wherever it lies.
if(APPLE)
    set(CMAKE_INSTALL_RPATH @loader_path @loader_path/../${CMAKE_INSTALL_LIBDIR})
else()
    set(CMAKE_INSTALL_RPATH $ORIGIN $ORIGIN/../${CMAKE_INSTALL_LIBDIR})
endif()

add_compile_definitions(QT_DISABLE_DEPRECATED_BEFORE=0x050F00 QT_NO_FOREACH)
add_compile_options(-Wall -Wextra)
if(TRQ_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(TRQ_SANITIZERS)
    add_compile_options(-fsanitize=${TRQ_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TRQ_SANITIZERS})
endif()

if(NOT TRQ_PRECOMPILED_HEADERS)
    set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

find_program(TRQ_CCACHE ccache)
if(TRQ_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # These settings let the cache work with precompiled headers and across checkouts.
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1
        CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${TRQ_CCACHE})
endif()

check_linker_flag(CXX -fuse-ld=mold TRQ_HAVE_MOLD)
if(TRQ_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
