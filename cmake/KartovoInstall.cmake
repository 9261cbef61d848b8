# Installation and the Debian package.
#
#   PREFIX/lib/kartovo/      kartovo, scenconv, libkartovo.so and the SVG
#                            writer libkartovo-svg.so side by side: the chart
#                            program loads its library and its module from the
#                            directory of its own executable and nowhere else
#   PREFIX/bin/              kartovo and scenconv, symbolic links to the above
#                            (the program's directory is that of the real file)
#   PREFIX/share/kartovo/    sample data: airports.txt, airports.csv,
#                            sample.bgl; the base map basemap.kbm and the
#                            magnetic model wmm2025.cof (the program finds them
#                            at ../../share/kartovo from its own directory)
#   PREFIX/share/doc/kartovo/ README.md and copyright (sources and licences)
#   PREFIX/share/applications, PREFIX/share/icons/hicolor/scalable/apps
#                            menu entries and their icons
#
# cmake --install build --prefix PREFIX (DESTDIR honoured); cpack -G DEB in the
# build tree makes kartovo_<version>_<arch>.deb for /usr.

# KARTOVO_INSTALL_PROGRAMDIR and KARTOVO_INSTALL_DATADIR are set in the
# top-level CMakeLists.txt: the program finds its data by them.

install(TARGETS kartovo scenconv RUNTIME DESTINATION ${KARTOVO_INSTALL_PROGRAMDIR})
install(TARGETS navmath LIBRARY DESTINATION ${KARTOVO_INSTALL_PROGRAMDIR} NAMELINK_SKIP)
install(TARGETS kartovo_svg LIBRARY DESTINATION ${KARTOVO_INSTALL_PROGRAMDIR})

# The links are made relative, so that they hold under any DESTDIR and inside
# the package.
file(RELATIVE_PATH kartovo_link_target /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${KARTOVO_INSTALL_PROGRAMDIR})
foreach(program kartovo scenconv)
  set(link ${CMAKE_BINARY_DIR}/launchers/${program})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launchers)
  file(CREATE_LINK ${kartovo_link_target}/${program} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(desktop ${PROJECT_SOURCE_DIR}/data/desktop)
install(FILES ${desktop}/kartovo.desktop ${desktop}/scenconv.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/kartovo.svg ${desktop}/kartovo-scenconv.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/airports.txt ${PROJECT_SOURCE_DIR}/data/airports.csv
              ${PROJECT_SOURCE_DIR}/data/sample.bgl ${PROJECT_SOURCE_DIR}/data/basemap.kbm
              ${PROJECT_SOURCE_DIR}/data/wmm2025.cof
        DESTINATION ${KARTOVO_INSTALL_DATADIR})
# The package's copyright file names the source and licence of every data set.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its dependencies are the Qt 6 run-time libraries the
# programs link, and the platform plugins, without which no window opens (the
# Qt GUI library only recommends them).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kartovo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kartovo")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Kartovo developers <kartovo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aeronautical navigation charts and a scenery converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Kartovo draws aeronautical navigation charts in an azimuthal equidistant projection: \
a latitude/longitude graticule, edge values, a scale bar and the airports, VORs and NDBs \
picked from imported navaid text files, on the screen or on the printer. scenconv converts \
.bgl scenery files into navaid text lines. Sample data: the medium and large airports of \
the world and a small synthetic scenery file. The base map of coasts, lake shores and \
national borders is made from GSHHG 2.3.7 (P. Wessel and W. H. F. Smith), LGPL 3 or later.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), \
libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.4.0), libqt6widgets6 (>= 6.4.0), \
libqt6printsupport6 (>= 6.4.0), libqt6svg6 (>= 6.4.0), qt6-qpa-plugins (>= 6.4.0), libicu72")
# GeographicLib is linked in from its static archive where there is one.
if(NOT GEOGRAPHICLIB_LINK_LIBRARY MATCHES "\\.a$")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libgeographiclib23")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
