# The command-line tool's man page, made at build time from its manual, docs/tuvo-cli.md, so that
# the page and the Markdown cannot differ. Debian's lowdown converts it: a small C program that
# escapes what roff would misread (lines opening with a dot or a quote, backslashes), where
# go-md2man drops such lines.
find_program(LOWDOWN lowdown)
if(NOT LOWDOWN)
  message(FATAL_ERROR "lowdown not found: it makes the tuvo-cli man page (scripts/setup.sh installs it)")
endif()

set(TUVO_MAN_PAGE ${CMAKE_BINARY_DIR}/man/tuvo-cli.1)
add_custom_command(OUTPUT ${TUVO_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DLOWDOWN=${LOWDOWN} -DSOURCE=${CMAKE_SOURCE_DIR}/docs/tuvo-cli.md
          -DOUTPUT=${TUVO_MAN_PAGE} -DTITLE=TUVO-CLI -DSECTION=1 -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/MarkdownToMan.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/tuvo-cli.md ${CMAKE_SOURCE_DIR}/cmake/MarkdownToMan.cmake
  COMMENT "Making the tuvo-cli man page from docs/tuvo-cli.md"
  VERBATIM)
add_custom_target(man_pages ALL DEPENDS ${TUVO_MAN_PAGE})
