// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The image's load configuration, linked into every exe we build: its DependentLoadFlags make
// Windows look for the DLLs the exe imports (and theirs) in the system folder alone, never in
// the exe's folder, the current one or PATH. MinGW-w64's runtime has no load configuration of
// its own, and the linker points the PE header at this one by its name.
#include <windows.h>

namespace {
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 loadConfig()
{
    IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
    config.Size = sizeof config;
    config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;   // DependentLoadFlags
    return config;
}
} // namespace

// Filled in by the compiler, as the loader reads it before any code runs.
extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used;
__attribute__((used)) constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = loadConfig();
}
