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

# Window libraries below the chart's windows: the form kit both programs build
# their windows from, and the converter on top of it. Each sees only its own
# headers and those of what it links: they are published from an include
# folder of its own in the build tree (links to the sources), so that a header
# of a layer above, the chart's windows or the chart's libraries, does not
# even compile there, and it cannot link kartovo_core or any library of the
# chart.
#
# kartovo_publish_headers(<target> <headers...>) gives a target its own
# include folder, holding just these headers (paths from the source root).
function(kartovo_publish_headers target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARGN})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    get_filename_component(folder ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# kartovo_add_window_library(<name> SOURCES <files...> HEADERS <files...>
#                            LIBS <targets...>)
# adds one such library and records it in the global property
# KARTOVO_WINDOW_LIBRARIES, which the layer check builds against.
function(kartovo_add_window_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;LIBS" ${ARGN})
  get_property(chart GLOBAL PROPERTY KARTOVO_WIDGET_FREE_LIBRARIES)
  list(APPEND chart kartovo_core navmath navmath_projection)
  foreach(lib ${ARG_LIBS})
    if(lib IN_LIST chart)
      message(FATAL_ERROR "${name} lies below the chart program and cannot link ${lib}")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kartovo_publish_headers(${name} ${ARG_HEADERS})
  set_property(GLOBAL APPEND PROPERTY KARTOVO_WINDOW_LIBRARIES ${name})
endfunction()
