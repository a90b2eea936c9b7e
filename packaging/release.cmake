# What every shipped form of the game says about itself. The version is project()'s alone; the
# newest entry of CHANGELOG.md must be for it and gives the release date.
# The reverse-DNS id of the desktop entry, the icons and the metainfo.
set(POPDOME_APP_ID org.popdome.popdome)
set(POPDOME_HOMEPAGE "https://popdome.example/" CACHE STRING "Where the web bundle is hosted (ends with /)")
set(POPDOME_MAINTAINER "Pop Dome developers <maintainers@popdome.example>" CACHE STRING "Maintainer of the package")

file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md newest REGEX "^## " LIMIT_COUNT 1)
if(NOT newest MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the first '## ' line must read '## VERSION (YYYY-MM-DD)', not '${newest}'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md: its newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
set(POPDOME_RELEASE_DATE ${CMAKE_MATCH_2})
