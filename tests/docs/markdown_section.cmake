# markdown_section(DOC HEADING OUT): the section of the Markdown text DOC whose "## " heading
# starts with HEADING, up to the next heading of that level; "" when there is none.
function(markdown_section doc heading out)
  string(FIND "${doc}" "\n## ${heading}" start)
  if(start EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${doc}" ${start} -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} section)
  set(${out} "${section}" PARENT_SCOPE)
endfunction()
