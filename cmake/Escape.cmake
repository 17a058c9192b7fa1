# SPDX-License-Identifier: GPL-3.0-or-later
# Text that goes into generated files, escaped for each file's own syntax, so that any name a
# packager gives (quotes, &, <, >, Cyrillic) reaches the file as it was given.

# Refuses a setting that holds a line break or another control character, which no generated
# file could carry on its one line.
function(ocean_gulfs_require_one_line name)
    string(REGEX MATCH "[\x01-\x1f\x7f]" control "${${name}}")
    if(control OR "${${name}}" MATCHES "\n")
        message(FATAL_ERROR "${name} holds a line break or a control character; "
            "give it as one line of plain text")
    endif()
endfunction()

# ocean_gulfs_escape(<variable> <syntax> <text>) sets <variable> to <text> as a string of that
# syntax holds it (between double quotes where it has them):
#   xml   XML and HTML text and attribute values
#   nsis  an NSIS string in double quotes
#   rc    a resource script's string
#   c     a C or C++ string literal
#   json  a JSON string
#   sql   a Windows Installer SQL string in single quotes
#   desktop  a desktop entry's string value
#   roff  text in a manual page (not at a line's start)
#   cmake a CMake quoted argument
function(ocean_gulfs_escape variable syntax text)
    if(syntax STREQUAL "xml")
        string(REPLACE "&" "&amp;" text "${text}")
        string(REPLACE "<" "&lt;" text "${text}")
        string(REPLACE ">" "&gt;" text "${text}")
        string(REPLACE "\"" "&quot;" text "${text}")
        string(REPLACE "'" "&apos;" text "${text}")
    elseif(syntax STREQUAL "nsis")
        # $ starts a variable; $\" is a quote.
        string(REPLACE "$" "$$" text "${text}")
        string(REPLACE "\"" "$\\\"" text "${text}")
    elseif(syntax STREQUAL "rc")
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\"\"" text "${text}")
    elseif(syntax STREQUAL "c" OR syntax STREQUAL "json")
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\\\"" text "${text}")
    elseif(syntax STREQUAL "sql")
        string(REPLACE "'" "''" text "${text}")
    elseif(syntax STREQUAL "desktop")
        string(REPLACE "\\" "\\\\" text "${text}")
    elseif(syntax STREQUAL "roff")
        string(REPLACE "\\" "\\e" text "${text}")
        string(REPLACE "-" "\\-" text "${text}")
    elseif(syntax STREQUAL "cmake")
        string(REPLACE "\\" "\\\\" text "${text}")
        string(REPLACE "\"" "\\\"" text "${text}")
        string(REPLACE "$" "\\$" text "${text}")
        string(REPLACE ";" "\\;" text "${text}")
    else()
        message(FATAL_ERROR "ocean_gulfs_escape: no syntax ${syntax}")
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Writes a generated file as it is (no @...@ replaced), touching it only when it changes.
function(ocean_gulfs_write path content)
    file(WRITE ${path}.new "${content}")
    file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
    file(REMOVE ${path}.new)
endfunction()
