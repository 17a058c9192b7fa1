# SPDX-License-Identifier: GPL-3.0-or-later
# What the packaging shares with the program, read from the program's own files when
# configuring, so that a change there reaches every package.

# The window's title, from its form.
function(ocean_gulfs_form_title variable)
    set(form ${PROJECT_SOURCE_DIR}/src/window/mainform.ui)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form})
    file(READ ${form} text)
    string(REGEX MATCH "<property name=\"windowTitle\">[ \r\n]*<string[^>]*>([^<]*)</string>" _
        "${text}")
    if(NOT CMAKE_MATCH_1)
        message(FATAL_ERROR "no window title in ${form}")
    endif()
    set(title "${CMAKE_MATCH_1}")
    string(REPLACE "&lt;" "<" title "${title}")
    string(REPLACE "&gt;" ">" title "${title}")
    string(REPLACE "&quot;" "\"" title "${title}")
    string(REPLACE "&apos;" "'" title "${title}")
    string(REPLACE "&amp;" "&" title "${title}")
    set(${variable} "${title}" PARENT_SCOPE)
endfunction()

# The mutex the Windows program holds while it runs, from its start-up unit.
function(ocean_gulfs_running_mutex variable)
    set(unit ${PROJECT_SOURCE_DIR}/src/window/platform_windows.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${unit})
    file(READ ${unit} text)
    string(REGEX MATCH "CreateMutexW\\([^;]*L\"([^\"]+)\"\\)" _ "${text}")
    if(NOT CMAKE_MATCH_1)
        message(FATAL_ERROR "no CreateMutexW(..., L\"name\") in ${unit}")
    endif()
    string(REPLACE "\\\\" "\\" name "${CMAKE_MATCH_1}")
    set(${variable} "${name}" PARENT_SCOPE)
endfunction()
