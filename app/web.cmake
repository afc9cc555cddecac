# The web build: the same game libraries linked for a page, written with the
# page's own files into one folder that any static server can serve.
set(SKEL_SITE_DIR ${PROJECT_BINARY_DIR}/site)

add_executable(skelvandrium web_main.cpp)
target_compile_definitions(skelvandrium PRIVATE SKEL_VERSION="${PROJECT_VERSION}")
target_link_libraries(skelvandrium PRIVATE skel_app skel_host_web)
set_target_properties(skelvandrium PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKEL_SITE_DIR})
# Asyncify turns the page's sleeps into awaits. Only the functions on a chain
# of direct calls to a sleep are built to unwind (ASYNCIFY_IGNORE_INDIRECT):
# where a wait is reached through a pointer, the caller calls mayWait()
# (pc/may_wait.h) and is named in web_waits_through_pointers.txt, whose
# calls through pointers are then built to unwind as well.
# The glyph file is the committed copy: the tool that makes it is a host
# program.
# Built at the release preset's -O3: -Oz made the wasm 84 -> 72 KB gzipped but
# the page's games about 40 % slower, and the page is well inside its size
# budget at -O3 without iostreams.
# The parts the page runs once or now and then (the address's options, the
# history's entries, the end of a run, the record files, the memory image,
# the pointer and pad key helpers, the key caps and the delay dial) are
# built at -Os: WASM 123.7 -> 120.6 KB gzipped, the games per second as
# before. The narration, the key script, the prompt's keys, the history
# keeper, the menu state, the hints and the page's main stay at -O3: with
# them at -Os the page's games ran about 10 % slower (the narration alone,
# 7 %). So do the files with a caller of mayWait() (pc/machine.cpp,
# engine/shell_hooks.cpp, the kept game and watching again): at -Os, a
# helper of theirs that -O3 merges into them would keep a call through a
# pointer of its own, outside the list below, and a wait behind it could
# not unwind.
set(SKEL_WEB_COLD_SOURCES
  skel_comforts key_caps.cpp
  skel_comforts delay_dial.cpp
  skel_comforts pad_keys.cpp
  skel_comforts pointer_keys.cpp
  skel_comforts history_entry.cpp
  skel_host run_options.cpp
  skel_host game_record.cpp
  skel_host output_stream.cpp
  skel_host run_end.cpp
  skel_host pictures_folder.cpp
  skel_pc memory_image.cpp)
while(SKEL_WEB_COLD_SOURCES)
  list(POP_FRONT SKEL_WEB_COLD_SOURCES cold_target cold_source)
  get_target_property(cold_dir ${cold_target} SOURCE_DIR)
  set_property(SOURCE ${cold_dir}/${cold_source} TARGET_DIRECTORY ${cold_target} APPEND PROPERTY COMPILE_OPTIONS -Os)
endwhile()
set(SKEL_WEB_WAITS ${CMAKE_CURRENT_SOURCE_DIR}/web_waits_through_pointers.txt)
# emmalloc: 2 KB smaller gzipped than the default allocator, no slower here.
target_link_options(skelvandrium PRIVATE -sMALLOC=emmalloc)
set(SKEL_WEB_EAGER ${PROJECT_SOURCE_DIR}/host/web/eager_compile.js)
target_link_options(skelvandrium PRIVATE "SHELL:--extern-pre-js ${SKEL_WEB_EAGER}")
set_property(TARGET skelvandrium APPEND PROPERTY LINK_DEPENDS ${SKEL_WEB_EAGER})
target_link_options(skelvandrium PRIVATE
  -sASYNCIFY
  -sASYNCIFY_IGNORE_INDIRECT
  "-sASYNCIFY_IMPORTS=['skel_may_wait']"
  "-sASYNCIFY_ADD=@${SKEL_WEB_WAITS}"
  # A key script in the address may be as long as the address; its bursts
  # need more than the initial heap.
  -sALLOW_MEMORY_GROWTH=1
  # The optimizer merges a function called from one place only into its
  # caller when it is small: merged whole, the argument parsing, the kept
  # game and the menu made two giant functions that the browser compiled
  # before the first frame, although a run uses only parts of them (with all
  # merged, a 0.1 s script ran about 18 % longer).
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  # No file system: the page fetches the data file itself (data_files.js)
  # and the program reads it from there (host/web/page_files.cpp). The page
  # holds the start for it, and for the kept game's lock (page.js).
  -sFILESYSTEM=0
  "-sEXPORTED_RUNTIME_METHODS=['addRunDependency','removeRunDependency']")
set_property(TARGET skelvandrium APPEND PROPERTY LINK_DEPENDS ${SKEL_WEB_WAITS})
# Asyncify's report of what it builds to unwind and why, which
# tools/build_web.sh checks against the list.
option(SKEL_WEB_ASYNCIFY_REPORT "Print Asyncify's report when linking the page" OFF)
if(SKEL_WEB_ASYNCIFY_REPORT)
  target_link_options(skelvandrium PRIVATE -sASYNCIFY_ADVISE)
endif()
set(SKEL_WEB_DATA_FILES ${PROJECT_SOURCE_DIR}/host/web/data_files.js)
target_link_options(skelvandrium PRIVATE "SHELL:--pre-js ${SKEL_WEB_DATA_FILES}")
set_property(TARGET skelvandrium APPEND PROPERTY LINK_DEPENDS ${SKEL_WEB_DATA_FILES})
configure_file(${PROJECT_SOURCE_DIR}/data/pirnel.DAT ${SKEL_SITE_DIR}/skelvandrium.data COPYONLY)

# The page, its app manifest and icons; the service worker is written last,
# with the other files' contents in its cache's name, and every file that
# compresses gets a .gz and a .br beside it.
set(SKEL_PAGE_DIR ${PROJECT_SOURCE_DIR}/host/web/page)
set(SKEL_PAGE_FILES index.html page.js settings.js history.js offline.js manifest.webmanifest icons/icon-192.png
                    icons/icon-512.png icons/icon-maskable-512.png)
foreach(page_file ${SKEL_PAGE_FILES})
  configure_file(${SKEL_PAGE_DIR}/${page_file} ${SKEL_SITE_DIR}/${page_file} COPYONLY)
endforeach()
list(TRANSFORM SKEL_PAGE_FILES PREPEND ${SKEL_PAGE_DIR}/ OUTPUT_VARIABLE page_sources)
find_program(SKEL_NODE NAMES node nodejs REQUIRED)
set(finish_site ${PROJECT_SOURCE_DIR}/host/web/finish_site.mjs)
add_custom_command(
  OUTPUT ${SKEL_SITE_DIR}/sw.js
  COMMAND ${SKEL_NODE} ${finish_site} ${SKEL_SITE_DIR} ${SKEL_PAGE_DIR}/sw.js
  DEPENDS skelvandrium ${finish_site} ${SKEL_PAGE_DIR}/sw.js ${page_sources}
  COMMENT "Writing the service worker and the compressed copies"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${SKEL_SITE_DIR}/sw.js)
