# SQLite3 for the browser build: from the web libraries (tools/web/build-deps.sh).
tb_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
set(SQLite3_FOUND TRUE)
