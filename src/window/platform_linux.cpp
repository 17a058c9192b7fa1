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
    // Reading fontconfig's configuration is the largest part of the first frame's cost, and
    // the toolkit needs it only when the form is built; read it while the toolkit connects.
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
    // Hand back the scratch memory of start-up, fontconfig's above all.
    malloc_trim(0);
}

QString PlatformStart::translationsDirectory()
{
    return {};
}

void PlatformStart::frameWindow(QWidget & /*window*/)
{
    // The window manager draws the frame the window's flags ask for.
}
