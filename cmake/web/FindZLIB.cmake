# ZLIB for the browser build: from the web libraries (tools/web/build-deps.sh).
tb_web_library(ZLIB::ZLIB LIBS libz.a)
set(ZLIB_FOUND TRUE)
