// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <thread>

struct PlatformStart::Work
{
    std::thread fonts;
};

PlatformStart::PlatformStart() : m_work(std::make_unique<Work>())
{
    // Reading fontconfig's configuration is most of the first frame's cost, and the toolkit
    // needs it only for the form: read it while the toolkit connects.
    m_work->fonts = std::thread([] { FcInit(); });
}

PlatformStart::~PlatformStart()
{
    toolkitReady();
}

void PlatformStart::toolkitReady()
{
    if (m_work->fonts.joinable())
        m_work->fonts.join();
}

void PlatformStart::afterFirstFrame()
{
    // Hand back start-up's scratch memory, fontconfig's above all.
    malloc_trim(0);
}

// Qt shows no box here; the line on standard error is enough.
StartFailureBox::StartFailureBox() = default;
StartFailureBox::~StartFailureBox() = default;
void StartFailureBox::show(const QString &) {}
