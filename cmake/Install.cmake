# `make install` (cmake --install <build> --prefix <prefix>): one program folder,
# <prefix>/lib/tessel, holds the program, the libraries it loads by file name beside itself and
# the demo servers, and the configuration backup program restorix that an installer runs beside the
# program; <prefix>/bin/tessel links to the program. The logo and a desktop entry go
# where desktops look for them.
include(GNUInstallDirs)
set(TESSEL_PROGRAM_FOLDER ${CMAKE_INSTALL_LIBDIR}/tessel)

set(_tessel_installed tessel restorix wardex Logrell Linora Brokel FaultryDialog quote-sim order-sim demo-settings)
foreach(target IN LISTS _tessel_installed)
  if(TARGET ${target})
    install(TARGETS ${target}
            RUNTIME DESTINATION ${TESSEL_PROGRAM_FOLDER}
            LIBRARY DESTINATION ${TESSEL_PROGRAM_FOLDER})
  endif()
endforeach()

install(FILES "${CMAKE_SOURCE_DIR}/src/ordaxis/core/help/Auto Trade.rtf" DESTINATION ${TESSEL_PROGRAM_FOLDER})
install(FILES "${CMAKE_SOURCE_DIR}/src/tessel/jsonconsole/resources/Quote Readme.rtf" DESTINATION ${TESSEL_PROGRAM_FOLDER})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/src/platform/calc_bridge.py DESTINATION ${TESSEL_PROGRAM_FOLDER})
# The spreadsheet link's workbook template, written at build time (tools/dde-template).
if(TARGET dde_template)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/DDeSrcFile.dat DESTINATION ${TESSEL_PROGRAM_FOLDER})
endif()
# The toolbar pictures drawn at build time (tools/toolbar-pictures).
if(TARGET toolbar_pictures)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ToolBarBmp DESTINATION ${TESSEL_PROGRAM_FOLDER})
endif()

install(CODE "
  set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  file(REMOVE \"\${_bin}/tessel\")
  file(CREATE_LINK \"../${TESSEL_PROGRAM_FOLDER}/tessel\" \"\${_bin}/tessel\" SYMBOLIC)
  message(STATUS \"Installing: \${_bin}/tessel -> ../${TESSEL_PROGRAM_FOLDER}/tessel\")
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/src/tessel/shell/resources/tessel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The layout of an installation, checked by installing this build into a scratch prefix.
if(TESSEL_TESTS)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/test-scratch/install_layout
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)
endif()
