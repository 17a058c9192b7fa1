# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The build's check of the form (cmake/Form.cmake): the form as it is passes, with as many
# gulfs as the tests' catalogue; forms whose lists disagree, or with an ocean that has no gulf,
# are refused, saying why.
#   cmake -DFORM_CHECK=cmake/Form.cmake -DUI=src/window/mainform.ui -DCATALOGUE=tests/catalogue.json
#         -DWORK=folder -P form_check.cmake
cmake_policy(VERSION 3.25)
file(READ "${UI}" form)
file(READ "${CATALOGUE}" catalogue)
string(JSON gulfs LENGTH "${catalogue}" gulfs)
string(JSON title GET "${catalogue}" title)
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)

function(check_form name text expected)
    file(WRITE "${WORK}/${name}.ui" "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DUI=${WORK}/${name}.ui -P ${FORM_CHECK}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
    set(ok TRUE)
    foreach(fragment IN LISTS expected)
        string(FIND "${out}" "${fragment}" at)
        if(at EQUAL -1)
            set(ok FALSE)
        endif()
    endforeach()
    # Only the form as it is may pass.
    set(wanted 1)
    if(name STREQUAL "as-is")
        set(wanted 0)
    endif()
    set(got 1)
    if(result EQUAL 0)
        set(got 0)
    endif()
    if(NOT got EQUAL wanted OR NOT ok)
        message(SEND_ERROR "${name}: status ${result}, expected ${expected}; said: ${out}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    else()
        message(STATUS "${name}: ok")
    endif()
endfunction()

# The hidden code list's part of the form, and the rest around it.
string(FIND "${form}" "name=\"List1_1\">" at)
string(SUBSTRING "${form}" 0 ${at} before)
string(SUBSTRING "${form}" ${at} -1 codes)
string(FIND "${codes}" "</widget>" end)
string(SUBSTRING "${codes}" ${end} -1 after)
string(SUBSTRING "${codes}" 0 ${end} codes)
# Its last code, which is the last gulf's.
string(FIND "${codes}" "<string notr=\"true\">" last REVERSE)
string(SUBSTRING "${codes}" 0 ${last} head)
string(SUBSTRING "${codes}" ${last} -1 tail)
string(REGEX REPLACE "^<string notr=\"true\">[^<]*" "" tail "${tail}")
# Without its last item.
string(FIND "${codes}" "<item>" last_item REVERSE)
string(SUBSTRING "${codes}" 0 ${last_item} short)

check_form(as-is "${form}" "title: ${title};gulfs: ${gulfs}")
math(EXPR fewer "${gulfs} - 1")
string(JSON last_gulf GET "${catalogue}" gulfs ${fewer} name)
check_form(one-code-short "${before}${short}${after}"
    "заливите са ${gulfs}, а кодовете им ${fewer};${gulfs} gulfs, but ${fewer} codes")
foreach(bad 4 x -1)
    check_form(code-${bad} "${before}${head}<string notr=\"true\">${bad}${tail}${after}"
        "кодът „${bad}“ на залива „${last_gulf}“;the code \"${bad}\" of gulf \"${last_gulf}\", row ${fewer}, names no ocean button")
endforeach()
# Each ocean in turn left without gulfs, its gulfs given to the next ocean: every code is
# still an ocean's, but choosing the empty ocean would have no gulf of its own to select.
string(JSON oceans LENGTH "${catalogue}" oceans)
math(EXPR last_ocean "${oceans} - 1")
foreach(ocean RANGE ${last_ocean})
    math(EXPR next "(${ocean} + 1) % ${oceans}")
    string(JSON caption GET "${catalogue}" oceans ${ocean})
    string(REPLACE "<string notr=\"true\">${ocean}</string>" "<string notr=\"true\">${next}</string>"
        moved "${codes}")
    check_form(ocean-${ocean}-without-gulfs "${before}${moved}${after}"
        "океанът „${caption}“ (Option1_${ocean}) няма нито един залив;the ocean \"${caption}\", Option1_${ocean}, has no gulf")
endforeach()
string(REPLACE "name=\"List1_1\"" "name=\"Codes\"" renamed "${form}")
check_form(no-code-list "${renamed}" "List1_1;is missing")
if(failures)
    message(FATAL_ERROR "${failures} form check(s) failed")
endif()
