# Installs the libraries with their public headers, and the package that find_package(TRQ) finds.

include(CMakePackageConfigHelpers)

install(TARGETS zmarvilox zdata zgraphics zgui zreport EXPORT TRQTargets)
install(DIRECTORY core data graphics gui report
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trq
    FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)

# A public header that has moved is still found where it was installed before, by a header that includes the new one.
set(moved_headers
    graphics/scene/spectrum/zgraphicschannelwidget.h graphics/views/spectrum/zgraphicschannelwidget.h
    graphics/scene/spectrum/zgraphicsspectrumscene.h graphics/views/spectrum/zgraphicsspectrumscene.h
    graphics/scene/spectrum/zgraphicsspectrumwidget.h graphics/views/spectrum/zgraphicsspectrumwidget.h
    graphics/scene/spectrum/zspectrumcommands.h graphics/views/spectrum/zspectrumcommands.h
    graphics/scene/undo/zspectogramcommands.h graphics/scene/zspectogramcommands.h
    gui/panels/zdevicecommands.h graphics/scene/undo/zdevicecommands.h
    core/server/connection/zserverthread.h core/server/connection/zserverconnection.h
    core/server/connection/zrecordingcontroller.h core/server/recording/zrecordingcontroller.h
)
while(moved_headers)
    list(POP_FRONT moved_headers old_path new_path)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/moved-headers/${old_path}
        CONTENT "#pragma once\n\n#include \"${new_path}\"\n" @ONLY)
    get_filename_component(old_folder ${old_path} DIRECTORY)
    install(FILES ${PROJECT_BINARY_DIR}/moved-headers/${old_path} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trq/${old_folder})
endwhile()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/TRQ)
write_basic_package_version_file(TRQConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT TRQTargets NAMESPACE TRQ:: DESTINATION ${package_dir})
install(FILES cmake/TRQConfig.cmake ${PROJECT_BINARY_DIR}/TRQConfigVersion.cmake DESTINATION ${package_dir})
