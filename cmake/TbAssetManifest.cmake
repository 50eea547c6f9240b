# cmake -DDIR=ASSETDIR -P TbAssetManifest.cmake: writes ASSETDIR/MANIFEST, one generated file a line.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${DIR} ${DIR}/*)
# The generators' stamps are build bookkeeping, not assets.
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(REMOVE_ITEM files MANIFEST)
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no generated assets in ${DIR}")
endif()
list(JOIN files "\n" body)
file(WRITE ${DIR}/MANIFEST.tmp "# Every file the game expects in this folder, made by the build.\n${body}\n")
file(RENAME ${DIR}/MANIFEST.tmp ${DIR}/MANIFEST)
