# Installs the build into a fresh temporary prefix and checks that every file a Linux desktop
# looks for is where it looks, with the validators of the desktop file and the metainfo when
# they are present. Run by CTest: cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P this file.
if(NOT BUILD_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "BUILD_DIR and WORK_DIR must be given")
endif()
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(expected
  bin/tuvo
  bin/tuvo-cli
  share/applications/io.tuvo.Tuvo.desktop
  share/metainfo/io.tuvo.Tuvo.metainfo.xml
  share/tuvo/translations/lang_en_us.qm
  share/tuvo/translations/lang_zh_cn.qm
  share/man/man1/tuvo-cli.1
  lib/udev/rules.d/70-tuvo.rules)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/io.tuvo.Tuvo.png)
endforeach()
set(missing)
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
foreach(program tuvo tuvo-cli)
  execute_process(COMMAND test -x ${prefix}/bin/${program} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "bin/${program} is not executable")
  endif()
endforeach()

# The launcher starts the installed program by name and shows the installed icon.
file(READ ${prefix}/share/applications/io.tuvo.Tuvo.desktop desktop)
foreach(line "Exec=tuvo" "Icon=io\\.tuvo\\.Tuvo" "Type=Application")
  if(NOT desktop MATCHES "(^|\n)${line}\n")
    message(FATAL_ERROR "the desktop file lacks the line ${line}")
  endif()
endforeach()
file(READ ${prefix}/lib/udev/rules.d/70-tuvo.rules rules)
string(FIND "${rules}" "ATTRS{idVendor}==\"2018\", ATTRS{idProduct}==\"0101\", TAG+=\"uaccess\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the udev rule does not grant the processor to the seat")
endif()

# "man tuvo-cli" finds a page for section 1 with the tool's synopsis; whatis and apropos read its
# NAME line when man-db's parser is there.
file(READ ${prefix}/share/man/man1/tuvo-cli.1 page)
if(NOT page MATCHES "\n\\.TH \"TUVO-CLI\" \"1\"" OR NOT page MATCHES "\ntuvo-cli \\[options\\] backup DIR\n")
  message(FATAL_ERROR "share/man/man1/tuvo-cli.1 is not the tool's man page")
endif()
find_program(LEXGROG lexgrog)
if(LEXGROG)
  execute_process(COMMAND ${LEXGROG} ${prefix}/share/man/man1/tuvo-cli.1
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"tuvo-cli - ")
    message(FATAL_ERROR "lexgrog cannot read the man page's NAME line:\n${out}${err}")
  endif()
else()
  message(STATUS "lexgrog not found; the man page's NAME line not checked")
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${prefix}/share/applications/io.tuvo.Tuvo.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
  endif()
else()
  message(STATUS "desktop-file-validate not found; desktop file not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/io.tuvo.Tuvo.metainfo.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${out}${err}")
  endif()
else()
  message(STATUS "appstreamcli not found; metainfo not validated")
endif()
message(STATUS "installed and checked under ${prefix}")
