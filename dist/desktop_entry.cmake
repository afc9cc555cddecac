# Run by the install, before the desktop entry is copied: fills in the
# entry with the program's absolute path under the prefix of this install.
# The prefix is the one the tree is installed for, outside any DESTDIR or
# package staging.
if(IS_ABSOLUTE "${SKEL_BINDIR}")
  set(program "${SKEL_BINDIR}/skelvandrium")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${SKEL_BINDIR}/skelvandrium")
endif()
cmake_path(NORMAL_PATH program)

# An entry's Exec doubles a percent sign; a path with a blank or a reserved
# character goes in double quotes, with its quote, backquote, dollar sign and
# backslash escaped; the entry's string escapes then double every backslash.
string(REPLACE "%" "%%" SKEL_EXEC "${program}")
if(SKEL_EXEC MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" SKEL_EXEC "${SKEL_EXEC}")
  string(REPLACE "\\" "\\\\" SKEL_EXEC "${SKEL_EXEC}")
  set(SKEL_EXEC "\"${SKEL_EXEC}\"")
endif()
configure_file("${SKEL_DESKTOP_IN}" "${SKEL_DESKTOP_OUT}" @ONLY)
