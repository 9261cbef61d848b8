# The chart program is built in two layers. Below: widget-free libraries, one
# for each folder that has such code, linking Qt Core and Gui only, so that a
# window header included there does not even compile (its <QWidget> is not on
# their include path). Above: kartovo_core, the windows, which links every
# widget-free library and Qt Widgets and PrintSupport on top.
#
# kartovo_add_widget_free_library(<name> SOURCES <files...> LIBS <targets...>)
# adds one such library, makes kartovo_core link it and records it in the
# global property KARTOVO_WIDGET_FREE_LIBRARIES, which the layer check of the
# test suite builds against (tests/layers).
function(kartovo_add_widget_free_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^Qt6::(Widgets|PrintSupport)$" OR lib STREQUAL kartovo_core)
      message(FATAL_ERROR "${name} is widget-free and cannot link ${lib}")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kartovo_core PUBLIC ${name})
  set_property(GLOBAL APPEND PROPERTY KARTOVO_WIDGET_FREE_LIBRARIES ${name})
endfunction()
