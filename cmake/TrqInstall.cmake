# Installs the libraries with their public headers, and the package that find_package(TRQ) finds.

include(CMakePackageConfigHelpers)

install(TARGETS zmarvilox zdata zgraphics zgui zreport EXPORT TRQTargets)
install(DIRECTORY core data graphics gui report
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trq
    FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/TRQ)
write_basic_package_version_file(TRQConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT TRQTargets NAMESPACE TRQ:: DESTINATION ${package_dir})
install(FILES cmake/TRQConfig.cmake ${PROJECT_BINARY_DIR}/TRQConfigVersion.cmake DESTINATION ${package_dir})
