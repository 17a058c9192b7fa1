# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the MSI: cmake -DWIXL=... -DMSIBUILD=... -DWXS=... -DSTAGE=... -DOUT=... -DTITLE=...
#   -DPUBLISHER=... -DVERSION=... -DUPGRADE_CODE=... -DNEWER=... -P msi.cmake
# wixl keeps the database at code page 0 and drops what isn't ASCII, so the database is set to
# Windows-1251 after it, and the Bulgarian texts written into it then; the summary's
# languages and code are set by msibuild too, as wixl ignores them.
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
file(WRITE ${dir}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND ${MSIBUILD} ${msi} -i ${dir}/_ForceCodepage.idt COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${dir}/_ForceCodepage.idt)
foreach(query
        "UPDATE Property SET Value = '${TITLE}' WHERE Property = 'ProductName'"
        "UPDATE Shortcut SET Name = '${TITLE}' WHERE Shortcut = 'StartMenu'"
        "UPDATE LaunchCondition SET Description = '${NEWER}' WHERE Condition = 'NOT WIX_DOWNGRADE_DETECTED'")
    execute_process(COMMAND ${MSIBUILD} ${msi} -q ${query} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# A package code of its own for each build that differs.
file(SHA256 ${STAGE}/ocean-gulfs.exe exe)
string(UUID package NAMESPACE ${UPGRADE_CODE} NAME "package ${VERSION} ${exe}" TYPE SHA1 UPPER)
execute_process(COMMAND ${MSIBUILD} ${msi} -s ${TITLE} ${PUBLISHER} "x64;1026" "{${package}}"
    COMMAND_ERROR_IS_FATAL ANY)
# msibuild dates the summary now: its times are set to the commit's too, so that the same
# source gives the same MSI.
find_program(DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/msi_times.py ${msi} ${epoch}
    COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${msi} ${OUT})
