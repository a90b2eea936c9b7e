# Writes the page and the service worker next to the compiled game (cmake -P, run by the build):
# the page learns the download sizes for its loading bar, and the service worker's cache is
# named after a hash of every file it keeps, so a new build replaces the old cache whole.
foreach(f style.css loader.js manifest.webmanifest)
  configure_file(${SHELL}/${f} ${SITE}/${f} COPYONLY)
endforeach()

file(SIZE ${SITE}/popdome.wasm WASM_SIZE)
file(SIZE ${SITE}/popdome.data DATA_SIZE)
configure_file(${SHELL}/index.html.in ${SITE}/index.html @ONLY)

set(CACHED_FILES index.html style.css loader.js popdome.js popdome.wasm popdome.data manifest.webmanifest
  icons/icon-192.png icons/icon-512.png icons/apple-touch-icon.png)
set(hashes "")
set(BUILD_FILES "")
foreach(f ${CACHED_FILES})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
  list(APPEND BUILD_FILES "'./${f}'")
endforeach()
string(SHA256 BUILD_HASH "${hashes}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
list(JOIN BUILD_FILES ", " BUILD_FILES)
configure_file(${SHELL}/sw.js.in ${SITE}/sw.js @ONLY)
