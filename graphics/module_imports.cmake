# Writes the dynamic list of what varno234 exports for its graphics module:
# every symbol of the module that the module does not define for good itself.
# That is what it takes from the program, and the shared copies of inline
# code and data, which must be one with the program's. Nothing else of the
# program is exported.
#
#   cmake -DNM=... -DMODULE=... -DOUTPUT=... -P module_imports.cmake
execute_process(COMMAND ${NM} -D ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f ]+ [UuVvWw] ([^@ ]+)")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT names)
list(REMOVE_DUPLICATES names)
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
# Left as it is when unchanged, so that nothing is rebuilt for it.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${text}" @ONLY)
