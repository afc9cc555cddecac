# The web build: the same game libraries linked for a page, written with the
# page's own files into one folder that any static server can serve.
set(SKEL_SITE_DIR ${PROJECT_BINARY_DIR}/site)

add_executable(skelvandrium web_main.cpp)
target_link_libraries(skelvandrium PRIVATE skel_shell skel_platform_web)
set_target_properties(skelvandrium PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SKEL_SITE_DIR})
# Asyncify turns every blocking wait into an await; the backend and the shell
# hooks are called through pointers, so no indirect call may be left out.
# The glyph file is the committed copy: the tool that makes it is a host
# program.
target_link_options(skelvandrium PRIVATE
  -sASYNCIFY
  # A key script in the address may be as long as the address; its bursts
  # need more than the initial heap.
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/pirnel.DAT@/data/pirnel.DAT")
set_property(TARGET skelvandrium APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data/pirnel.DAT)

foreach(page_file index.html page.js)
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/page/${page_file} ${SKEL_SITE_DIR}/${page_file}
                 COPYONLY)
endforeach()
