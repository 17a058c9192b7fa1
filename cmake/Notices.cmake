# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A static build's third-party notices follow what the linker put into the program, as its
# map records it:
#   ocean_gulfs_notices(OUT file COMMENT text [ARGS option...])
# writes them to OUT, and the evidence they were written from (which the SBOM is made from)
# to the build's third-party.json. ARGS go to notices.py as they are.
function(ocean_gulfs_notices)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUT;COMMENT" "ARGS")
    set(map ${PROJECT_BINARY_DIR}/ocean-gulfs.map)
    set(evidence ${PROJECT_BINARY_DIR}/third-party.json)
    set(script ${PROJECT_SOURCE_DIR}/packaging/windows/notices.py)
    target_link_options(ocean-gulfs PRIVATE LINKER:-Map=${map})
    add_custom_command(OUTPUT ${arg_OUT} ${evidence}
        COMMAND ${DEBIAN_PYTHON} ${script} write --map ${map}
            --qt ${OCEAN_GULFS_QT_PREFIX} --qt-version ${Qt6_VERSION} ${arg_ARGS}
            --out ${arg_OUT} --evidence ${evidence}
        DEPENDS ocean-gulfs ${script}
        COMMENT "${arg_COMMENT}"
        VERBATIM)
endfunction()
