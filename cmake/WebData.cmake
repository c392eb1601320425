# Packs the native build's assets and the fonts into the page's two data packages: everything but
# the clips (loaded with the page), and the clips (loaded when a call starts).
if(NOT EXISTS "${ASSETS}/.stamp")
  message(FATAL_ERROR "No generated assets in ${ASSETS}: build the native preset first (scripts/web does)")
endif()
set(stage "${OUT}/data-stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/main/assets" "${stage}/main/fonts" "${stage}/video/assets")
# Not the half-size copies either: a phone's screen draws at nearly full density, and they would
# add a quarter to the download (without half.json the game scales a picture as it loads). Nor the
# QOI copies of the loading screen's pictures: the page's image library reads their PNGs.
file(COPY "${ASSETS}/" DESTINATION "${stage}/main/assets" PATTERN ".stamp" EXCLUDE PATTERN "video" EXCLUDE
     PATTERN "half" EXCLUDE PATTERN "half.json" EXCLUDE PATTERN "*.qoi" EXCLUDE)
if(EXISTS "${ASSETS}/video")
  file(COPY "${ASSETS}/video" DESTINATION "${stage}/video/assets")
endif()
file(COPY "${FONTS}/DejaVuSans.ttf" "${FONTS}/DejaVuSans-Bold.ttf" DESTINATION "${stage}/main/fonts")
foreach(package main video)
  if(package STREQUAL "main")
    set(name quenzy)
    set(contents --preload "${stage}/main/assets@/assets" "${stage}/main/fonts@/fonts")
  else()
    set(name quenzy-video)
    set(contents --preload "${stage}/video/assets/video@/assets/video")
  endif()
  execute_process(
    COMMAND python3 "${PACKAGER}" "${name}.data" ${contents} --js-output=${name}.data.js --no-node
    WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "file_packager failed for ${name}")
  endif()
endforeach()
file(REMOVE_RECURSE "${stage}")
