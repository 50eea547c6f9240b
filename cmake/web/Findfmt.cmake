# fmt for the browser build: from the web libraries (tools/web/build-deps.sh).
tb_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
set(fmt_FOUND TRUE)
