# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the program and its packages share, named once: the build, the Windows and web
# packaging and the tests' scripts all include this (after project(), or with
# PROJECT_SOURCE_DIR set). The program gets them through config.h.
include(${CMAKE_CURRENT_LIST_DIR}/Form.cmake)

# The desktop file, metainfo and icons are all named by this id.
set(OCEAN_GULFS_APP_ID org.oceangulfs.OceanGulfs)
# The mutex the Windows program holds while it runs, in any user's session, so that the
# installer and the uninstaller leave its files alone.
set(OCEAN_GULFS_RUNNING_MUTEX "Global\\ocean-gulfs-running")

# The window's title and the number of gulfs come from the form that holds the catalogue; a
# form whose lists disagree is refused here.
set(OCEAN_GULFS_FORM ${PROJECT_SOURCE_DIR}/src/window/mainform.ui)
ocean_gulfs_read_form(${OCEAN_GULFS_FORM})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OCEAN_GULFS_FORM})
