# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows release's generated texts, each escaped for its own file, from the facts
# packaging/windows/CMakeLists.txt sets (PROJECT_NAME, OCEAN_GULFS_TITLE, _PUBLISHER,
# _PUBLISHER_URL, _RUNNING_MUTEX, _ICO, _MANIFEST, _STAGE, _SETUP, _UNINSTALLER, _EXE,
# _RELEASE_FILES, _SETUP_FILES, _EXIT_*, _MSI_UPGRADE): the manifest, in `build` the .rc, the
# installer script, the MSI's texts and release.json, and in the stage folder the WiX source.
# Sets `staged` and OCEAN_GULFS_ZIP_FILES. The publisher test runs it too, without a build.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Escape.cmake)
set(OCEAN_GULFS_WINDOWS_TEMPLATES ${CMAKE_CURRENT_LIST_DIR})
macro(ocean_gulfs_windows_texts build)
    set(here ${OCEAN_GULFS_WINDOWS_TEMPLATES})
    # Each text as the file it goes into must write it: XML_..., RC_..., NSIS_...
    foreach(fact TITLE PUBLISHER PUBLISHER_URL RUNNING_MUTEX ICO MANIFEST)
        foreach(syntax XML RC NSIS)
            string(TOLOWER ${syntax} lower)
            ocean_gulfs_escape(${syntax}_${fact} ${lower} "${OCEAN_GULFS_${fact}}")
        endforeach()
    endforeach()
    configure_file(${here}/ocean-gulfs.manifest.in ${OCEAN_GULFS_MANIFEST} @ONLY)
    configure_file(${here}/ocean-gulfs.rc.in ${build}/ocean-gulfs.rc @ONLY)

    set(staged)
    set(NSIS_INSTALL_FILES)
    set(NSIS_REMOVE_FILES)
    set(MSI_COMPONENTS)
    set(MSI_COMPONENT_REFS)
    foreach(file IN LISTS OCEAN_GULFS_RELEASE_FILES)
        list(APPEND staged ${OCEAN_GULFS_STAGE}/${file})
        ocean_gulfs_escape(path nsis "${OCEAN_GULFS_STAGE}/${file}")
        string(APPEND NSIS_INSTALL_FILES "    File \"${path}\"\n")
        string(APPEND NSIS_REMOVE_FILES "    Delete \"$INSTDIR\\${file}\"\n")
        # One file to a component, its key path, with a GUID of its own that stays with its name.
        string(MAKE_C_IDENTIFIER "${file}" id)
        string(UUID guid NAMESPACE ${OCEAN_GULFS_MSI_UPGRADE} NAME "component ${file}"
            TYPE SHA1 UPPER)
        string(APPEND MSI_COMPONENTS
            "          <Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
            "            <File Id=\"${id}\" Name=\"${file}\" Source=\"${file}\" KeyPath=\"yes\"/>\n"
            "          </Component>\n")
        string(APPEND MSI_COMPONENT_REFS "      <ComponentRef Id=\"${id}\"/>\n")
    endforeach()
    list(JOIN OCEAN_GULFS_RELEASE_FILES "|" OCEAN_GULFS_ZIP_FILES)
    foreach(path SETUP UNINSTALLER STAGE)
        ocean_gulfs_escape(NSIS_${path} nsis "${OCEAN_GULFS_${path}}")
    endforeach()
    configure_file(${here}/installer.nsi.in ${build}/installer.nsi @ONLY)
    string(UUID OCEAN_GULFS_MSI_PRODUCT NAMESPACE ${OCEAN_GULFS_MSI_UPGRADE}
        NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
    # The shortcut's component too: a build with another UpgradeCode shares no component.
    string(UUID OCEAN_GULFS_MSI_SHORTCUT NAMESPACE ${OCEAN_GULFS_MSI_UPGRADE}
        NAME "component Shortcut" TYPE SHA1 UPPER)
    set(OCEAN_GULFS_MSI_VERSION ${PROJECT_VERSION})
    set(MSI_URL_PROPERTY "")
    if(OCEAN_GULFS_PUBLISHER_URL)
        set(MSI_URL_PROPERTY "<Property Id=\"ARPURLINFOABOUT\" Value=\"publisher-url\"/>")
    endif()
    configure_file(${here}/ocean-gulfs.wxs.in ${OCEAN_GULFS_STAGE}/ocean-gulfs.wxs @ONLY)
    # The texts msi.cmake writes into the MSI after wixl, which drops what isn't ASCII.
    set(OCEAN_GULFS_MSI_NEWER "На компютъра има по-нова версия на „${OCEAN_GULFS_TITLE}“.")
    set(msi_texts)
    set(OCEAN_GULFS_MSI_SETUP_INSTALLED "Програмата „${OCEAN_GULFS_TITLE}“ вече е инсталирана на този компютър с ocean-gulfs-…-setup.exe. Обновете я или я премахнете по същия начин („Инсталирани приложения“).")
    foreach(text TITLE PUBLISHER PUBLISHER_URL EXE MSI_UPGRADE MSI_NEWER MSI_SETUP_INSTALLED)
        ocean_gulfs_escape(value cmake "${OCEAN_GULFS_${text}}")
        string(APPEND msi_texts "set(${text} \"${value}\")\n")
    endforeach()
    ocean_gulfs_write(${build}/msi-texts.cmake "${msi_texts}")

    # What the tests check the release against, from the same settings.
    set(json "{}")
    foreach(fact TITLE PUBLISHER PUBLISHER_URL RUNNING_MUTEX)
        ocean_gulfs_escape(value json "${OCEAN_GULFS_${fact}}")
        string(TOLOWER ${fact} key)
        string(JSON json SET "${json}" ${key} "\"${value}\"")
    endforeach()
    string(JSON json SET "${json}" version "\"${PROJECT_VERSION}\"")
    # The name of the install folder, of its entries in the registry, of the exe.
    string(JSON json SET "${json}" name "\"${PROJECT_NAME}\"")
    string(JSON json SET "${json}" exe "\"${OCEAN_GULFS_EXE}\"")
    foreach(code EXIT_RUNNING EXIT_MSI_INSTALLED)
        string(TOLOWER ${code} key)
        string(JSON json SET "${json}" ${key} ${OCEAN_GULFS_${code}})
    endforeach()
    foreach(list RELEASE_FILES SETUP_FILES)
        set(array "[]")
        foreach(file IN LISTS OCEAN_GULFS_${list})
            string(JSON length LENGTH "${array}")
            string(JSON array SET "${array}" ${length} "\"${file}\"")
        endforeach()
        string(TOLOWER ${list} key)
        string(JSON json SET "${json}" ${key} "${array}")
    endforeach()
    ocean_gulfs_write(${build}/release.json "${json}\n")
endmacro()
