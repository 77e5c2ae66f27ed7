# The Debian package, made by cpack in the build folder (scripts/package). It holds the same
# tree as `cmake --install`: the programs keep their libraries beside them in lib/pictavo.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Pictavo developers <pictavo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program with a filter language")
set(CPACK_PACKAGE_DESCRIPTION
    "Pictavo holds one picture at a time, paints with spray brushes, blends a
second picture in, limits every change with a selection of per-pixel weights
and keeps a history of every change. Its filters are written in a small C-like
language, compiled into register programs and run over every selected pixel on
every core, with a live preview. The command-line tool pictavo-filter runs the
same filters without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/pictavo/pictavo")
# The libraries the programs link come from dpkg-shlibdeps; the readers of WebP, TIFF and
# the other formats Qt opens are plugins no program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
# Debian keeps manual pages and changelogs compressed with gzip -9n (no name or time
# inside, so the same file gives the same bytes).
set(PICTAVO_GZIPPED)
foreach(file docs/pictavo.1 docs/pictavo-filter.1 packaging/changelog)
  get_filename_component(name ${file} NAME)
  set(gzipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/${file} > ${gzipped}
    DEPENDS ${CMAKE_SOURCE_DIR}/${file})
  list(APPEND PICTAVO_GZIPPED ${gzipped})
endforeach()
add_custom_target(pictavo_gzipped_documents ALL DEPENDS ${PICTAVO_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/pictavo.1.gz ${CMAKE_BINARY_DIR}/packaging/pictavo-filter.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pictavo)

include(CPack)
