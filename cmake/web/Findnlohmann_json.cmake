# nlohmann_json for the browser build: from the web libraries (tools/web/build-deps.sh).
tb_web_library(nlohmann_json::nlohmann_json)
set(nlohmann_json_FOUND TRUE)
