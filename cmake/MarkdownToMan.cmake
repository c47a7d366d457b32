# Makes a man page of a manual in docs/ at build time, so that the page and the Markdown cannot
# differ. Run as: cmake -DLOWDOWN=<lowdown> -DSOURCE=<file.md> -DOUTPUT=<page> -DTITLE=<NAME>
#   -DSECTION=<n> -DVERSION=<version> -P this file
# The page is the Markdown from its "## NAME" heading on (what comes before is the lead for
# readers of the repository), its headings one level up (## is .SH, ### is .SS) and its links
# reduced to their words, since they point at other Markdown files.
foreach(var LOWDOWN SOURCE OUTPUT TITLE SECTION VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} must be given")
  endif()
endforeach()

file(READ ${SOURCE} text)
string(FIND "${text}" "\n## NAME\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no \"## NAME\" heading")
endif()
string(SUBSTRING "${text}" ${at} -1 text)
string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
file(WRITE ${OUTPUT}.md "${text}")

# Straight quotes stay straight: the quoted texts are the tool's own, as it prints them.
execute_process(
  COMMAND ${LOWDOWN} -s -tman --parse-no-metadata --out-no-smarty
          -M "title=${TITLE}" -M "section=${SECTION}" -M "source=tuvo ${VERSION}"
          -M "volume=User Commands" -M "shiftheadinglevelby=-1" ${OUTPUT}.md
  RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lowdown failed on ${SOURCE} (${rc}): ${err}")
endif()

# whatis and apropos take the NAME line up to roff's own dash, not an em dash.
string(REGEX REPLACE "(\n\\.SH\nNAME\n\\.LP\n[^\n]*) — " "\\1 \\\\- " page "${page}")
if(NOT page MATCHES "\n\\.SH\nNAME\n\\.LP\n[^\n]* \\\\- ")
  message(FATAL_ERROR "${SOURCE}: the paragraph under NAME must read \"name — what it does\"")
endif()
# No hyphenation, so that option names and JSON keys stay whole as they are typed: the man
# macros read the HY register at every paragraph, other formatters take .nh.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nr HY 0\n.nh\n" page "${page}")
file(WRITE ${OUTPUT} "${page}")
