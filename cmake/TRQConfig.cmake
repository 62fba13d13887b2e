# Provides TRQ::zmarvilox, TRQ::zdata, TRQ::zgraphics, TRQ::zgui and TRQ::zreport.

include(CMakeFindDependencyMacro)
find_dependency(Qt5 5.15 COMPONENTS Core Network Xml Widgets PrintSupport)

include(${CMAKE_CURRENT_LIST_DIR}/TRQTargets.cmake)
