# Style sheets, images and translation catalogues, embedded into tuvo_core at the paths the
# code opens: ":/styles/...", ":/images/...", ":/src/Qrcs/selDevImg/chooseBg.jpg", ":/language/...".

# Absolute paths: qt_add_resources resolves FILES against the source folder and takes each
# alias relative to BASE.
file(GLOB TUVO_STYLE_FILES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/styles/*.qss)
file(GLOB TUVO_IMAGE_FILES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/images/*.png
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/images/*.jpg
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/src/Qrcs/selDevImg/*.jpg)
if(TUVO_STYLE_FILES OR TUVO_IMAGE_FILES)
  qt_add_resources(tuvo_core "tuvo_assets"
    PREFIX "/"
    BASE ${CMAKE_CURRENT_SOURCE_DIR}/resources
    FILES ${TUVO_STYLE_FILES} ${TUVO_IMAGE_FILES})
endif()

# Each language is one catalogue built from every .ts source in its folder, so that each
# area of the program keeps its rows in a file of its own.
set(TUVO_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/language)
set(TUVO_QM_FILES)
foreach(lang en_us zh_cn)
  file(GLOB ts_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/translations/${lang}/*.ts)
  if(NOT ts_files)
    continue()
  endif()
  set(qm ${TUVO_QM_DIR}/lang_${lang}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TUVO_QM_DIR}
    COMMAND Qt6::lrelease -silent ${ts_files} -qm ${qm}
    DEPENDS ${ts_files}
    COMMENT "Compiling catalogue lang_${lang}.qm")
  list(APPEND TUVO_QM_FILES ${qm})
endforeach()
if(TUVO_QM_FILES)
  set_source_files_properties(${TUVO_QM_FILES} PROPERTIES GENERATED TRUE)
  qt_add_resources(tuvo_core "tuvo_catalogues"
    PREFIX "/language"
    BASE ${TUVO_QM_DIR}
    FILES ${TUVO_QM_FILES})
endif()
