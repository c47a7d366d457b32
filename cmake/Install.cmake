# Where a Linux desktop expects each part of the tool:
#   bin/tuvo                                          the program
#   bin/tuvo-cli                                      the command-line tool (installed where it is defined)
#   share/applications/io.tuvo.Tuvo.desktop           the launcher entry
#   share/metainfo/io.tuvo.Tuvo.metainfo.xml          the software-centre description
#   share/icons/hicolor/<n>x<n>/apps/io.tuvo.Tuvo.png the icon in every theme size
#   share/tuvo/translations/lang_*.qm                 the catalogues (also built into the program)
#   share/man/man1/tuvo-cli.1                         the command-line tool's manual page
#   lib/udev/rules.d/70-tuvo.rules                    seat access to the processor's hidraw node
include(GNUInstallDirs)

install(TARGETS tuvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/linux/io.tuvo.Tuvo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/linux/io.tuvo.Tuvo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY resources/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN "*.png")
install(FILES ${TUVO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TUVO_QM_FILES)
  install(FILES ${TUVO_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tuvo/translations)
endif()
# udev reads rules from lib/udev/rules.d under its own prefix, never from a multiarch folder.
install(FILES packaging/udev/70-tuvo.rules DESTINATION lib/udev/rules.d)
