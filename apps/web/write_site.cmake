# Writes the page and the service worker next to the compiled game (cmake -P, run by the build):
# the page learns the download sizes for its loading bar, and both learn the build's name, a
# hash of every file the service worker keeps (the page by its template), so a new build
# replaces the old cache whole and a page can tell that a newer build is waiting. The cache is
# named after the version and that hash.
configure_file(${SHELL}/style.css ${SITE}/style.css COPYONLY)

# The loader's words, each a say("...") in it, taken from every strings file (STRINGS, the
# assets' strings folder) into one table per language.
# A text as a JavaScript string.
function(quoted text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
file(READ ${SHELL}/loader.js loader)
string(REGEX MATCHALL "say\\(\"[^\"]*\"" calls "${loader}")
file(GLOB languages ${STRINGS}/*.json)
set(SHELL_WORDS "{")
foreach(file ${languages})
  get_filename_component(code ${file} NAME_WE)
  file(READ ${file} strings)
  string(APPEND SHELL_WORDS "\n    \"${code}\": {")
  foreach(call ${calls})
    string(REGEX REPLACE "^say\\(\"(.*)\"$" "\\1" english "${call}")
    string(JSON text ERROR_VARIABLE missing GET "${strings}" "${english}")
    if(missing)
      message(FATAL_ERROR "${file}: no text for \"${english}\", which the page's loader says")
    endif()
    quoted("${english}" key)
    quoted("${text}" value)
    string(APPEND SHELL_WORDS "${key}: ${value}, ")
  endforeach()
  string(APPEND SHELL_WORDS "},")
endforeach()
string(APPEND SHELL_WORDS "\n  }")
configure_file(${SHELL}/loader.js ${SITE}/loader.js @ONLY)
configure_file(${SHELL}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)

set(HASHED_FILES style.css loader.js popdome.js popdome.wasm popdome.data manifest.webmanifest
  icons/icon-192.png icons/icon-512.png icons/apple-touch-icon.png favicon.ico)
file(SHA256 ${SHELL}/index.html.in hashes)
foreach(f ${HASHED_FILES})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 BUILD_HASH "${hashes}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)

file(SIZE ${SITE}/popdome.wasm WASM_SIZE)
file(SIZE ${SITE}/popdome.data DATA_SIZE)
configure_file(${SHELL}/index.html.in ${SITE}/index.html @ONLY)
# Asked for past every cache by a page the service worker keeps, to learn of a newer build.
file(WRITE ${SITE}/build.txt "${BUILD_HASH}\n")

set(BUILD_FILES "")
foreach(f index.html ${HASHED_FILES})
  list(APPEND BUILD_FILES "'./${f}'")
endforeach()
list(JOIN BUILD_FILES ", " BUILD_FILES)
configure_file(${SHELL}/sw.js.in ${SITE}/sw.js @ONLY)
