# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows exes' own code with a stack canary and checked string and memory calls, as
# Debian builds its packages (Qt's static build has its canary already). Here, not in the
# toolchain file, which is in the static Qt's cache key.
# The stack protector's runtime (libssp) is linked in with -static, as the C runtime is.
if(MINGW)
    set(OCEAN_GULFS_HARDENING -fstack-protector-strong -D_FORTIFY_SOURCE=2)
    # (C++ alone: windres takes the same targets' options.)
    foreach(target selection window windows_resources ocean-gulfs uninstall)
        target_compile_options(${target} PRIVATE
            $<$<COMPILE_LANGUAGE:CXX>:${OCEAN_GULFS_HARDENING}>)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_options(${target} PRIVATE -fstack-protector-strong)
        endif()
    endforeach()
endif()
