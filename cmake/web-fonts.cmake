# SPDX-License-Identifier: MIT
# The web page brings its fonts along with the game: cut down to the
# characters of Windows-1252, the only ones the game draws, with their hinting
# and kerning kept, so that the text comes out as on the desktop. Included by
# scene/CMakeLists.txt for the Emscripten build; points WF_FONT_DIR at the
# cut-down copies.
find_program(WF_PYFTSUBSET pyftsubset REQUIRED)

# Windows-1252: ASCII, Latin-1 and the 27 characters at 0x80 to 0x9F.
set(wf_cp1252 "U+0020-007E,U+00A0-00FF,U+0152-0153,U+0160-0161,U+0178,U+017D-017E,U+0192,U+02C6,U+02DC,U+2013-2014,U+2018-201A,U+201C-201E,U+2020-2022,U+2026,U+2030,U+2039-203A,U+20AC,U+2122")
set(wf_subset_dir ${CMAKE_CURRENT_BINARY_DIR}/fonts)
foreach(font LiberationSerif-Italic LiberationSans-BoldItalic LiberationSans-Regular)
  add_custom_command(
    OUTPUT ${wf_subset_dir}/${font}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wf_subset_dir}
    COMMAND ${WF_PYFTSUBSET} ${WF_FONT_DIR}/${font}.ttf --unicodes=${wf_cp1252}
            --layout-features=* --legacy-kern --notdef-outline --name-IDs=*
            --output-file=${wf_subset_dir}/${font}.ttf
    DEPENDS ${WF_FONT_DIR}/${font}.ttf
    COMMENT "Cutting ${font} down to Windows-1252"
    VERBATIM)
endforeach()
set(WF_FONT_DIR ${wf_subset_dir})
