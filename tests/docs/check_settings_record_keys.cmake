# Fails when a key that the panel writes into a settings record is missing from the record's
# reference.
#
#   cmake -DHOST=<ferrule-host> [-DEMULATOR=<a|b|...>] -DSESSIONS=<folder>
#         -DDOC=<docs/settings-record.md> -P check_settings_record_keys.cmake
#
# Every NAME.txt of SESSIONS is run with the host in that folder (a "# args: ..." line gives
# the arguments before the script's name), and every variable of every "movie" and "track"
# element it prints is looked up in DOC: a movie's keys in its section "## The movie record",
# a track's in "## Keys of both tracks" or in the section of its type ("## Keys of the video
# track", "## Keys of the audio track"), each as a table row that starts "| `KEY` |".
cmake_minimum_required(VERSION 3.25)

file(READ "${DOC}" doc)
string(REPLACE "\r\n" "\n" doc "${doc}")
string(REPLACE "|" ";" emulator "${EMULATOR}")

# The section of DOC headed "## `heading`", up to the next heading of its level.
function(doc_section heading out)
  string(FIND "${doc}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${DOC} has no section \"## ${heading}\"")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${doc}" ${start} -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} section)
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

doc_section("The movie record" movie_section)
doc_section("Keys of both tracks" track_section)
doc_section("Keys of the video track" video_section)
doc_section("Keys of the audio track" audio_section)

function(has_row section key out)
  string(FIND "${section}" "\n| `${key}` |" at)
  if(at EQUAL -1)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB sessions "${SESSIONS}/*.txt")
if(NOT sessions)
  message(FATAL_ERROR "no session in ${SESSIONS}")
endif()
set(missing "")
set(tracks_seen 0)
foreach(session IN LISTS sessions)
  get_filename_component(script_name "${session}" NAME)
  set(args "")
  file(STRINGS "${session}" header_lines REGEX "^# args:")
  foreach(line IN LISTS header_lines)
    string(REGEX REPLACE "^# args:[ \t]*" "" value "${line}")
    separate_arguments(words UNIX_COMMAND "${value}")
    list(APPEND args ${words})
  endforeach()
  execute_process(
    COMMAND ${emulator} "${HOST}" ${args} "${script_name}"
    WORKING_DIRECTORY "${SESSIONS}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script_name}: the host exited with ${status}:\n${errors}")
  endif()
  string(REPLACE "\r\n" "\n" output "${output}")
  string(REGEX MATCHALL "<(movie|track) [^>]*>" elements "${output}")
  foreach(element IN LISTS elements)
    if(element MATCHES "^<movie ")
      set(where "the movie record")
      set(sections movie_section)
    elseif(element MATCHES " type=\"'vido'\"")
      set(where "a video track")
      set(sections track_section video_section)
      math(EXPR tracks_seen "${tracks_seen} + 1")
    elseif(element MATCHES " type=\"'audo'\"")
      set(where "an audio track")
      set(sections track_section audio_section)
      math(EXPR tracks_seen "${tracks_seen} + 1")
    else()
      list(APPEND missing "a track of no known type in ${script_name}: ${element}")
      continue()
    endif()
    string(REGEX MATCHALL " [^ =\"]+=\"" attributes "${element}")
    foreach(attribute IN LISTS attributes)
      string(REGEX REPLACE "^ ([^=]+)=\"$" "\\1" key "${attribute}")
      set(found FALSE)
      foreach(section IN LISTS sections)
        has_row("${${section}}" "${key}" found)
        if(found)
          break()
        endif()
      endforeach()
      if(NOT found)
        list(APPEND missing "${key} (on ${where})")
      endif()
    endforeach()
  endforeach()
endforeach()
# Sessions that print no track would check nothing.
if(tracks_seen EQUAL 0)
  message(FATAL_ERROR "the sessions of ${SESSIONS} printed no track")
endif()
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n  " missing_lines)
  message(FATAL_ERROR "${DOC} lacks keys that the panel writes:\n  ${missing_lines}")
endif()
message(STATUS "every key the panel wrote in ${tracks_seen} tracks is in ${DOC}")
