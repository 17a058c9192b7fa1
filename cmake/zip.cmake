# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Zips FILES (a |-separated list, relative to DIR) into ZIP so that the same files give the
# same bytes: copies dated SOURCE_DATE_EPOCH (else 2000-01-01), in UTC, with no attributes
# beyond the zip's own (-X) and no folder entries (-D). cmake -P; ZIP_PROGRAM is Info-ZIP's zip.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    set(epoch 946684800)
endif()
string(REPLACE "|" ";" files "${FILES}")
set(stage ${ZIP}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
foreach(file ${files})
    file(COPY_FILE ${DIR}/${file} ${stage}/${file})
endforeach()
execute_process(COMMAND touch -d @${epoch} ${files} WORKING_DIRECTORY ${stage}
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -D -q ${ZIP} ${files}
    WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
