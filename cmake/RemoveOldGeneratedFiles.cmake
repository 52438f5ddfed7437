# Earlier builds wrote their generated game files into assets/. Left there, they
# would be found before the fresh ones of the build tree, so they are removed
# once, when a build is configured. A clean or read-only checkout has none.
set(veil_old_generated)
file(GLOB veil_old_files
  ${CMAKE_SOURCE_DIR}/assets/font/font_*.xml
  ${CMAKE_SOURCE_DIR}/assets/font/font_*.dat
  ${CMAKE_SOURCE_DIR}/assets/font/*.tmp.*
  ${CMAKE_SOURCE_DIR}/assets/map/*.block
  ${CMAKE_SOURCE_DIR}/assets/patcherresource/fontlist.xml
  ${CMAKE_SOURCE_DIR}/assets/patcherresource/fontlist.dat
  ${CMAKE_SOURCE_DIR}/assets/filelist.xml
  ${CMAKE_SOURCE_DIR}/assets/interface/960x640/.gitignore)
list(APPEND veil_old_generated ${veil_old_files})
foreach(dir model/fallback model/figure model/scenery model/fixed model/weapon model/wing texture/model)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/assets/${dir})
    list(APPEND veil_old_generated ${CMAKE_SOURCE_DIR}/assets/${dir})
  endif()
endforeach()
# Frame-only layouts carry the marker line in their head.
file(GLOB veil_old_layouts ${CMAKE_SOURCE_DIR}/assets/interface/960x640/*.xml)
foreach(layout IN LISTS veil_old_layouts)
  file(STRINGS ${layout} head LIMIT_COUNT 2)
  if("<!-- frame-only layout written by the build from the page list -->" IN_LIST head)
    list(APPEND veil_old_generated ${layout})
  endif()
endforeach()
if(veil_old_generated)
  list(LENGTH veil_old_generated count)
  message(STATUS "Removing ${count} generated files and folders that earlier builds left in assets/")
  file(REMOVE_RECURSE ${veil_old_generated})
endif()
