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

# The files beside the program (packaging/program-folder.txt), as the build's bin folder holds
# them; the libraries among them went with their targets above.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramFolder.cmake)
tessel_program_folder_files(_tessel_folder_files ${CMAKE_SOURCE_DIR}/packaging/program-folder.txt)
foreach(name IN LISTS _tessel_folder_files)
  if(name MATCHES "^lib.*\\.so$")
    continue()
  elseif(name MATCHES "/$")
    install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} DESTINATION ${TESSEL_PROGRAM_FOLDER}/${name})
  elseif(name MATCHES "\\.py$")
    install(PROGRAMS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} DESTINATION ${TESSEL_PROGRAM_FOLDER})
  else()
    install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} DESTINATION ${TESSEL_PROGRAM_FOLDER})
  endif()
endforeach()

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
  # The demo run's program folder, set up as `make run` sets it up.
  add_test(NAME demo_program_folder
           COMMAND ${CMAKE_COMMAND} -DBIN=${CMAKE_RUNTIME_OUTPUT_DIRECTORY} -DFOLDER=${CMAKE_BINARY_DIR}/test-scratch/demo_program_folder
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckDemoFolder.cmake)
endif()
