# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the build and its tests find on the building machine, found here once for every folder
# that uses it.
if(BUILD_TESTING OR WIN32 OR EMSCRIPTEN)
    # Debian's own python3, never one a cross toolchain's root offers: the one with the
    # packages the scripts import (python3-pyatspi for the accessibility client among them).
    find_program(DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
        REQUIRED)
endif()
if(WIN32 OR EMSCRIPTEN)
    # The static Qt's prefix: it holds Qt's licence text and the notices/ that say which of its
    # objects came from where, and no release file may hold its path.
    get_filename_component(OCEAN_GULFS_QT_PREFIX ${Qt6_DIR}/../../.. REALPATH)
endif()
