# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the MSI: cmake -DWIXL=... -DMSIBUILD=... -DMSIINFO=... -DPYTHON=... -DWXS=... -DSTAGE=...
#   -DOUT=... -DTEXTS=... -DVERSION=... -P msi.cmake
# PYTHON is Debian's python3 (DEBIAN_PYTHON).
# TEXTS is a CMake file that sets TITLE, PUBLISHER, PUBLISHER_URL, EXE, MSI_UPGRADE, MSI_NEWER and
# MSI_SETUP_INSTALLED.
# wixl keeps the database at code page 0 and drops what isn't ASCII, so the database is set to
# Windows-1251 after it, and the Bulgarian texts and the publisher's written into it then
# (through its tables' text form, which takes any text, where msibuild's SQL takes no quote);
# the summary's languages and code are set by msibuild too, as wixl ignores them.
foreach(required WIXL MSIBUILD MSIINFO PYTHON WXS STAGE OUT TEXTS VERSION)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "msi.cmake: -D${required}=... is missing")
    endif()
endforeach()
include(${TEXTS})
set(msi ${OUT}.tmp)
file(REMOVE ${msi})
# The commit's time (SOURCE_DATE_EPOCH, else the zip's fixed date) for every time in the MSI.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    set(epoch 946684800)
endif()
# The cabinet keeps each file's time: wixl reads copies dated so, not the build's files.
set(dated ${OUT}.files)
file(REMOVE_RECURSE ${dated})
file(COPY ${STAGE}/ DESTINATION ${dated})
file(GLOB_RECURSE files ${dated}/*)
execute_process(COMMAND touch -d @${epoch} ${files} COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(wxs ${WXS} NAME)
execute_process(COMMAND ${WIXL} -a x64 -o ${msi} ${dated}/${wxs} WORKING_DIRECTORY ${dated}
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${dated})
get_filename_component(dir ${OUT} DIRECTORY)
set(tables ${dir}/msi-tables)
file(REMOVE_RECURSE ${tables})
file(MAKE_DIRECTORY ${tables})
file(WRITE ${tables}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND ${MSIBUILD} ${msi} -i ${tables}/_ForceCodepage.idt COMMAND_ERROR_IS_FATAL ANY)

# Sets column `column` (from 0) of the row whose first column is `key` in `table` to `value`.
# By string positions, not CMake lists, which brackets and semicolons in a text would split.
function(set_cell table key column value)
    execute_process(COMMAND ${MSIINFO} export ${msi} ${table} OUTPUT_VARIABLE text
        COMMAND_ERROR_IS_FATAL ANY)
    # (execute_process gives its lines ending in LF alone.)
    string(FIND "${text}" "\n${key}\t" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "no ${key} in the MSI's ${table} table")
    endif()
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${text}" 0 ${start} before)
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n" end)
    string(SUBSTRING "${rest}" 0 ${end} row)
    string(SUBSTRING "${rest}" ${end} -1 after)
    set(head "")
    foreach(n RANGE 1 ${column})
        string(FIND "${row}" "\t" tab)
        math(EXPR tab "${tab} + 1")
        string(SUBSTRING "${row}" 0 ${tab} cell)
        string(APPEND head "${cell}")
        string(SUBSTRING "${row}" ${tab} -1 row)
    endforeach()
    string(FIND "${row}" "\t" tab)
    set(tail "")
    if(NOT tab EQUAL -1)
        string(SUBSTRING "${row}" ${tab} -1 tail)
    endif()
    string(REPLACE "\n" "\r\n" text "${before}${head}${value}${tail}${after}")
    file(WRITE ${tables}/${table}.idt "${text}")
    execute_process(COMMAND ${MSIBUILD} ${msi} -i ${tables}/${table}.idt COMMAND_ERROR_IS_FATAL ANY)
endfunction()
set_cell(Property ProductName 1 "${TITLE}")
set_cell(Property Manufacturer 1 "${PUBLISHER}")
if(PUBLISHER_URL)
    set_cell(Property ARPURLINFOABOUT 1 "${PUBLISHER_URL}")
endif()
set_cell(Shortcut StartMenu 2 "${TITLE}")
set_cell(LaunchCondition "NOT WIX_DOWNGRADE_DETECTED" 1 "${MSI_NEWER}")
set_cell(LaunchCondition "Installed OR NOT SETUP_INSTALLED" 1 "${MSI_SETUP_INSTALLED}")
file(REMOVE_RECURSE ${tables})
# A package code of its own for each build that differs.
file(SHA256 ${STAGE}/${EXE} exe)
string(UUID package NAMESPACE ${MSI_UPGRADE} NAME "package ${VERSION} ${exe}" TYPE SHA1 UPPER)
execute_process(COMMAND ${MSIBUILD} ${msi} -s "${TITLE}" "${PUBLISHER}" "x64;1026" "{${package}}"
    COMMAND_ERROR_IS_FATAL ANY)
# msibuild dates the summary now: its times are set to the commit's too, so that the same
# source gives the same MSI.
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/msi_times.py ${msi} ${epoch}
    COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${msi} ${OUT})
