# PNG for the browser build: from the web libraries (tools/web/build-deps.sh).
tb_web_library(PNG::PNG LIBS libpng16.a libz.a)
set(PNG_FOUND TRUE)
