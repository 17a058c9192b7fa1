// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A test whose platform plugin is missing from the build fails at once, with Qt's message:
// on Windows, Qt's error box would wait for a click that no one gives.
#include "platform.h"

namespace {

const StartFailureBox heldBack;

} // namespace
