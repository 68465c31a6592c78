# The home-site check, run in script mode: cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<dir> -P <this>.
# A table of values goes through the very function the build uses; then a real configure of the
# project shows that the build refuses a bad value with the message and takes a good one.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/host_name.cmake)

string(REPEAT "a" 63 label63)
string(REPEAT "a" 64 label64)
string(REPEAT "b" 70 label70)
# 4 labels of 63 and 3 dots: 255 characters; drop two from the last label for exactly 253.
string(REPEAT "a" 61 label61)
set(name253 "${label63}.${label63}.${label63}.${label61}")
set(name254 "${label63}.${label63}.${label63}.${label61}a")
set(name300 "${label63}.${label63}.${label63}.${label63}.${label63}")

set(good m.tamblo.com localhost a x-1.example.org 127.0.0.1 a1.b2.c3 UPPER.Example.COM
    "${label63}.com" "${name253}" xn--fiqs8s.cn)
set(bad "" - . a..b -bad- bad- -bad .a a. "a b" a_b "http://m.tamblo.com" m.tamblo.com/
    "m.tamblo.com:80" "${label64}.com" "${label70}" "${name254}" "${name300}" "a\;b" "é.com")

set(failures 0)
foreach(value IN LISTS good)
  zorvik_host_name_problem("${value}" problem)
  if(problem)
    message(SEND_ERROR "refused a good host name '${value}': ${problem}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
list(LENGTH good good_count)

# Every bad value, the empty one included (foreach IN LISTS would skip an empty element, so the
# list is walked by index).
list(LENGTH bad bad_count)
math(EXPR last "${bad_count} - 1")
set(bad_seen 0)
foreach(index RANGE ${last})
  list(GET bad ${index} value)
  zorvik_host_name_problem("${value}" problem)
  if(NOT problem)
    message(SEND_ERROR "accepted a bad host name '${value}'")
    math(EXPR failures "${failures} + 1")
  endif()
  math(EXPR bad_seen "${bad_seen} + 1")
endforeach()
message(STATUS "checked ${good_count} good and ${bad_seen} bad host names")

# The project's configure step uses the check: a bad value stops it with the reason, a good one
# passes. Only the logic is configured (no program, no tests), which needs just a C++ compiler.
function(configure_with value out_result out_output)
  file(REMOVE_RECURSE ${WORK_DIR}/configure)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/configure
            -DZORVIK_BUILD_PROGRAM=OFF -DZORVIK_BUILD_TESTS=OFF -DZORVIK_HOME_SITE=${value}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

configure_with("-bad-" result output)
if(result EQUAL 0)
  message(SEND_ERROR "configure accepted ZORVIK_HOME_SITE=-bad-")
  math(EXPR failures "${failures} + 1")
elseif(NOT output MATCHES "ZORVIK_HOME_SITE must be a host name" OR NOT output MATCHES "'-bad-' is not")
  message(SEND_ERROR "configure refused -bad- without the expected message:\n${output}")
  math(EXPR failures "${failures} + 1")
endif()
configure_with("${name253}" result output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "configure refused a 253-character host name:\n${output}")
  math(EXPR failures "${failures} + 1")
endif()
file(REMOVE_RECURSE ${WORK_DIR}/configure)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} host-name checks failed")
endif()
