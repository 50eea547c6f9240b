# CLI11 for the browser build: from the web libraries (tools/web/build-deps.sh).
tb_web_library(CLI11::CLI11)
set(CLI11_FOUND TRUE)
