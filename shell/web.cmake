# The web build: the same game libraries linked for a page, written with the
# page's own files into one folder that any static server can serve.
set(SKEL_SITE_DIR ${PROJECT_BINARY_DIR}/site)

add_executable(skelvandrium web_main.cpp web_record_store.cpp)
target_compile_definitions(skelvandrium PRIVATE SKEL_VERSION="${PROJECT_VERSION}")
target_link_libraries(skelvandrium PRIVATE skel_shell skel_platform_web)
set_target_properties(skelvandrium PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKEL_SITE_DIR})
# Asyncify turns the page's sleeps into awaits. Only the functions on a chain
# of direct calls to a sleep are built to unwind (ASYNCIFY_IGNORE_INDIRECT):
# where a wait is reached through a pointer, the caller calls mayWait()
# (platform/may_wait.h) and is named in web_waits_through_pointers.txt, whose
# calls through pointers are then built to unwind as well.
# The glyph file is the committed copy: the tool that makes it is a host
# program.
set(SKEL_WEB_WAITS ${CMAKE_CURRENT_SOURCE_DIR}/web_waits_through_pointers.txt)
target_link_options(skelvandrium PRIVATE
  -sASYNCIFY
  -sASYNCIFY_IGNORE_INDIRECT
  "-sASYNCIFY_IMPORTS=['skel_may_wait']"
  "-sASYNCIFY_ADD=@${SKEL_WEB_WAITS}"
  -sASYNCIFY_ADVISE
  # A key script in the address may be as long as the address; its bursts
  # need more than the initial heap.
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/pirnel.DAT@/data/pirnel.DAT")
set_property(TARGET skelvandrium APPEND PROPERTY LINK_DEPENDS ${SKEL_WEB_WAITS})
set_property(TARGET skelvandrium APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data/pirnel.DAT)

foreach(page_file index.html page.js)
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/page/${page_file} ${SKEL_SITE_DIR}/${page_file}
                 COPYONLY)
endforeach()
