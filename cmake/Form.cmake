# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads what the build shares with the window's form (src/window/mainform.ui), which holds the
# catalogue, and refuses a form whose two lists disagree: the program reads row r of the hidden
# code list for gulf r, and the code as the id of an ocean button, which must have a gulf.
#   ocean_gulfs_read_form(UI) sets OCEAN_GULFS_TITLE (the window title) and
#   OCEAN_GULFS_GULF_COUNT (the rows of the gulf list).
# `cmake -DUI=... -P Form.cmake` checks a form alone and prints what it read.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_policy(VERSION 3.25)
endif()

# The text of an XML string, its entities decoded.
function(_ocean_gulfs_xml_text text out)
    foreach(entity "&lt;:<" "&gt;:>" "&quot;:\"" "&apos;:'" "&amp;:&")
        string(FIND "${entity}" ":" colon)
        string(SUBSTRING "${entity}" 0 ${colon} from)
        math(EXPR colon "${colon} + 1")
        string(SUBSTRING "${entity}" ${colon} -1 to)
        string(REPLACE "${from}" "${to}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The texts of the items of the form's list widget NAME, in order.
function(_ocean_gulfs_list_items ui_text name out)
    string(FIND "${ui_text}" "name=\"${name}\">" at)
    if(at EQUAL -1)
        set(${out} "" PARENT_SCOPE)
        set(${out}_FOUND FALSE PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${ui_text}" ${at} -1 rest)
    # The widget ends at the first </widget>: a list widget holds no other widget.
    string(FIND "${rest}" "</widget>" end)
    string(SUBSTRING "${rest}" 0 ${end} widget)
    string(REGEX MATCHALL "<item>[ \t\r\n]*<property name=\"text\">[ \t\r\n]*<string[^>]*>[^<]*</string>"
        items "${widget}")
    set(texts "")
    foreach(item IN LISTS items)
        string(REGEX REPLACE ".*<string[^>]*>([^<]*)</string>$" "\\1" text "${item}")
        _ocean_gulfs_xml_text("${text}" text)
        list(APPEND texts "${text}")
    endforeach()
    set(${out} "${texts}" PARENT_SCOPE)
    set(${out}_FOUND TRUE PARENT_SCOPE)
endfunction()

function(ocean_gulfs_read_form ui)
    file(READ "${ui}" ui_text)
    set(refused "ocean-gulfs: формулярът ${ui} е развален (the form is broken)")

    string(REGEX MATCH "<property name=\"windowTitle\">[ \t\r\n]*<string[^>]*>([^<]*)</string>"
        title "${ui_text}")
    if(NOT title)
        message(FATAL_ERROR "${refused}: няма заглавие на прозореца (no window title)")
    endif()
    _ocean_gulfs_xml_text("${CMAKE_MATCH_1}" title)

    _ocean_gulfs_list_items("${ui_text}" List1_0 gulfs)
    _ocean_gulfs_list_items("${ui_text}" List1_1 codes)
    if(NOT gulfs_FOUND OR NOT codes_FOUND)
        message(FATAL_ERROR "${refused}: липсва списъкът List1_0 или List1_1 "
            "(the gulf list List1_0 or the code list List1_1 is missing)")
    endif()
    list(LENGTH gulfs gulf_count)
    list(LENGTH codes code_count)
    if(gulf_count EQUAL 0)
        message(FATAL_ERROR "${refused}: списъкът със заливи е празен (the gulf list is empty)")
    endif()
    if(code_count LESS gulf_count)
        message(FATAL_ERROR "${refused}: заливите са ${gulf_count}, а кодовете им ${code_count} "
            "(${gulf_count} gulfs, but ${code_count} codes in the hidden list)")
    endif()

    # An ocean's code is the number of its button Option1_<code>.
    string(REGEX MATCHALL "name=\"Option1_[0-9]+\"" buttons "${ui_text}")
    set(oceans "")
    foreach(button IN LISTS buttons)
        string(REGEX REPLACE ".*_([0-9]+)\"$" "\\1" number "${button}")
        list(APPEND oceans ${number})
    endforeach()
    math(EXPR last "${gulf_count} - 1")
    foreach(row RANGE ${last})
        list(GET codes ${row} code)
        list(GET gulfs ${row} gulf)
        if(NOT code MATCHES "^[0-9]+$" OR NOT code IN_LIST oceans)
            message(FATAL_ERROR "${refused}: кодът „${code}“ на залива „${gulf}“ (ред ${row}) не "
                "е на бутон за океан (the code \"${code}\" of gulf \"${gulf}\", row ${row}, names "
                "no ocean button)")
        endif()
    endforeach()

    # Choosing an ocean selects its last gulf: an ocean without one would leave another
    # ocean's gulf selected beside it.
    list(SUBLIST codes 0 ${gulf_count} used)
    foreach(number IN LISTS oceans)
        if(NOT number IN_LIST used)
            string(FIND "${ui_text}" "name=\"Option1_${number}\">" at)
            string(SUBSTRING "${ui_text}" ${at} -1 button)
            string(FIND "${button}" "</widget>" end)
            string(SUBSTRING "${button}" 0 ${end} button)
            string(REGEX MATCH "<property name=\"text\">[ \t\r\n]*<string[^>]*>([^<]*)</string>"
                caption "${button}")
            _ocean_gulfs_xml_text("${CMAKE_MATCH_1}" caption)
            message(FATAL_ERROR "${refused}: океанът „${caption}“ (Option1_${number}) няма нито "
                "един залив (the ocean \"${caption}\", Option1_${number}, has no gulf)")
        endif()
    endforeach()

    set(OCEAN_GULFS_TITLE "${title}" PARENT_SCOPE)
    set(OCEAN_GULFS_GULF_COUNT ${gulf_count} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    ocean_gulfs_read_form("${UI}")
    message("title: ${OCEAN_GULFS_TITLE}")
    message("gulfs: ${OCEAN_GULFS_GULF_COUNT}")
endif()
