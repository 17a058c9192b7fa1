# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Text that goes into generated files, escaped for each file's own syntax, so that any name a
# packager gives (quotes, &, <, >, Cyrillic) reaches the file as it was given.

# Refuses a setting that holds a line break or another control character, which no generated
# file could carry on its one line.
function(ocean_gulfs_require_one_line name)
    foreach(code RANGE 1 31)
        string(ASCII ${code} control)
        string(FIND "${${name}}" "${control}" at)
        if(NOT at EQUAL -1)
            break()
        endif()
    endforeach()
    string(ASCII 127 delete)
    string(FIND "${${name}}" "${delete}" deleted)
    if(NOT at EQUAL -1 OR NOT deleted EQUAL -1)
        message(FATAL_ERROR "${name} holds a line break or another control character; "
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

# "Name <address>" as RFC 5322 writes a mailbox: a name with a special character in quotes,
# its quotes and backslashes escaped, and so a local part that isn't a plain atom.
function(ocean_gulfs_mailbox variable name address)
    set(quote_name "${name}")
    if(name MATCHES "[][()<>@,;:\\\".]")
        string(REPLACE "\\" "\\\\" quote_name "${name}")
        string(REPLACE "\"" "\\\"" quote_name "${quote_name}")
        set(quote_name "\"${quote_name}\"")
    endif()
    string(FIND "${address}" "@" at REVERSE)
    if(at EQUAL -1)
        message(FATAL_ERROR "\"${address}\" is not an e-mail address (no @)")
    endif()
    string(SUBSTRING "${address}" 0 ${at} local)
    string(SUBSTRING "${address}" ${at} -1 domain)
    if(local MATCHES "[][()<>@,;:\\\" ]|^[.]|[.]$|[.][.]|^$")
        string(REPLACE "\\" "\\\\" local "${local}")
        string(REPLACE "\"" "\\\"" local "${local}")
        set(local "\"${local}\"")
    endif()
    set(${variable} "${quote_name} <${local}${domain}>" PARENT_SCOPE)
endfunction()
