# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the site together in SITE (cmake -P, from CMakeLists.txt): the page, which shows the
# download's progress against the .wasm's size, the program's files, the app's manifest, its
# icons rendered from the SVG, the service worker that keeps one version offline,
# precompressed copies of each text file (gzip, by zopfli when there is one, and brotli when
# there is one), and the zip with the licence texts and the third-party notices.
foreach(file ocean-gulfs.js ocean-gulfs.wasm qtloader.js)
    file(COPY_FILE ${PROGRAM_DIR}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${ICON} ${SITE}/icon.png ONLY_IF_DIFFERENT)
file(COPY_FILE ${MANIFEST} ${SITE}/manifest.json ONLY_IF_DIFFERENT)
# An installed app's icons; rsvg-convert gives the same pixels and bytes for the same SVG.
foreach(size 192 512)
    execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${SVG}
        -o ${SITE}/icon-${size}.png COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(SIZE ${SITE}/ocean-gulfs.wasm OCEAN_GULFS_WASM_SIZE)

# The version the service worker keeps, and asks of the server by name: the site's digest.
set(digests "")
foreach(file ocean-gulfs.js ocean-gulfs.wasm qtloader.js icon.png icon-192.png icon-512.png
        manifest.json)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
endforeach()
foreach(template ${PAGE} ${WORKER})
    file(SHA256 ${template} digest)
    string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 OCEAN_GULFS_SITE_VERSION "${digests}")
string(SUBSTRING ${OCEAN_GULFS_SITE_VERSION} 0 16 OCEAN_GULFS_SITE_VERSION)
configure_file(${PAGE} ${SITE}/index.html @ONLY)
configure_file(${WORKER} ${SITE}/sw.js @ONLY)

string(REPLACE "|" ";" LICENSES "${LICENSES}")
list(GET LICENSES 0 program_licence)
list(GET LICENSES 1 qt_licence)
file(COPY_FILE ${program_licence} ${SITE}/LICENSE.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${qt_licence} ${SITE}/Qt-LGPL-3.0.txt ONLY_IF_DIFFERENT)

set(served index.html ocean-gulfs.js ocean-gulfs.wasm qtloader.js)
set(packed ${served} sw.js manifest.json icon.png icon-192.png icon-512.png LICENSE.txt
    Qt-LGPL-3.0.txt)
# What of others' is in the program: the program's build writes it into the site (NOTICES
# says so); the benchmark's empty window goes without.
if(NOTICES)
    list(APPEND packed THIRD-PARTY.txt)
endif()
foreach(file ${served})
    if(ZOPFLI)
        # Deflate at its tightest, for servers that send gzip: the same input, the same bytes.
        execute_process(COMMAND ${ZOPFLI} --gzip -c ${SITE}/${file}
            OUTPUT_FILE ${SITE}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
    else()
        # -n: no name or time in the header, so the same input gives the same bytes.
        execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND packed ${file}.gz)
    if(BROTLI)
        execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
        list(APPEND packed ${file}.br)
    endif()
endforeach()
# The zip: the same sources give the same bytes (scripts/web.sh sets SOURCE_DATE_EPOCH).
string(REPLACE ";" "|" packed_files "${packed}")
execute_process(COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP} -DDIR=${SITE} "-DFILES=${packed_files}"
    -DZIP_PROGRAM=${ZIP_PROGRAM} -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/zip.cmake
    COMMAND_ERROR_IS_FATAL ANY)
