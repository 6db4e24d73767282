# The browser build of the game: parkour.js + parkour.wasm + parkour.data, loaded by our own page
# (web/index.html, copied next to them). The data file holds the bundled assets and the font at the
# paths the native build reads them from.
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(PARKOUR_WEB_FONT ${web_font} CACHE FILEPATH "The font packed into the browser build (a subset, if made)")
target_link_options(parkour PRIVATE
  # A headless run (node) ends when main returns; a page's run lives on in its frame loop.
  -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/storage.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets"
  "SHELL:--preload-file ${PARKOUR_WEB_FONT}@${web_font}")
set_property(TARGET parkour APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/storage.js ${PARKOUR_WEB_FONT})
add_custom_command(TARGET parkour POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html $<TARGET_FILE_DIR:parkour>/index.html)
