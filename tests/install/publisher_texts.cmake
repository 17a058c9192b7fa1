# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows and web releases' generated texts for a given publisher, made by the same code as
# their builds (packaging/windows/texts.cmake, cmake/Escape.cmake) without a cross build:
#   cmake -DSOURCE=... -DOUT=... -DPUBLISHER=... -DPUBLISHER_URL=... [-DUPGRADE=GUID]
#         -P publisher_texts.cmake
# Writes OUT/ocean-gulfs.rc, OUT/installer.nsi, OUT/stage/ocean-gulfs.wxs (with stand-ins for
# the release's files), OUT/msi-texts.cmake, OUT/release.json and OUT/index.html.
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR ${SOURCE})
set(PROJECT_NAME ocean-gulfs)
set(PROJECT_VERSION 1.0.0)
set(PROJECT_VERSION_MAJOR 1)
set(PROJECT_VERSION_MINOR 0)
set(PROJECT_VERSION_PATCH 0)
include(${SOURCE}/cmake/ProgramFacts.cmake)
include(${SOURCE}/packaging/windows/texts.cmake)
set(OCEAN_GULFS_PUBLISHER "${PUBLISHER}")
set(OCEAN_GULFS_PUBLISHER_URL "${PUBLISHER_URL}")
set(OCEAN_GULFS_ICO ${SOURCE}/data/icons/ocean-gulfs.ico)
set(OCEAN_GULFS_MANIFEST ${OUT}/ocean-gulfs.manifest)
set(OCEAN_GULFS_STAGE ${OUT}/stage)
set(OCEAN_GULFS_SETUP ${OUT}/setup.exe)
set(OCEAN_GULFS_UNINSTALLER ${OUT}/stage/uninstall.exe)
set(OCEAN_GULFS_EXE ocean-gulfs.exe)
set(OCEAN_GULFS_RELEASE_FILES ocean-gulfs.exe LICENSE.txt)
set(OCEAN_GULFS_SETUP_FILES uninstall.exe remove.exe)
set(OCEAN_GULFS_EXIT_RUNNING 3)
set(OCEAN_GULFS_EXIT_MSI_INSTALLED 4)
# The release's UpgradeCode, as packaging/windows/CMakeLists.txt sets it, or -DUPGRADE=.
if(NOT UPGRADE)
    file(STRINGS ${SOURCE}/packaging/windows/CMakeLists.txt UPGRADE
        REGEX "^set\\(OCEAN_GULFS_MSI_UPGRADE [0-9A-F-]+\\)$")
    string(REGEX REPLACE "^set\\(OCEAN_GULFS_MSI_UPGRADE ([0-9A-F-]+)\\)$" "\\1" UPGRADE "${UPGRADE}")
endif()
set(OCEAN_GULFS_MSI_UPGRADE ${UPGRADE})
foreach(file ocean-gulfs.exe LICENSE.txt uninstall.exe)
    file(WRITE ${OCEAN_GULFS_STAGE}/${file} "stand-in\n")
endforeach()
configure_file(${OCEAN_GULFS_ICO} ${OCEAN_GULFS_STAGE}/ocean-gulfs.ico COPYONLY)
ocean_gulfs_windows_texts(${OUT})

# The web page, its title as packaging/web/CMakeLists.txt makes it.
set(OCEAN_GULFS_PAGE_TITLE "${PUBLISHER_URL} ${OCEAN_GULFS_TITLE}")
ocean_gulfs_escape(OCEAN_GULFS_HTML_TITLE xml "${OCEAN_GULFS_PAGE_TITLE}")
set(OCEAN_GULFS_WASM_SIZE 1)
configure_file(${SOURCE}/packaging/web/index.html.in ${OUT}/index.html @ONLY)
