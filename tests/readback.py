# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading back what a program shows, for the tests that see it as a user does: waiting for
it, cutting a control out of a screenshot, and reading its Bulgarian text by OCR."""

import os
import subprocess
import tempfile
import time

from PIL import Image


def wait_until(predicate, timeout=5, what="condition", step=0.05):
    """The predicate's first true value, asked every `step` seconds for `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


def region(image, box):
    x, y, w, h = box
    return image.crop((x, y, x + w, y + h))


def ocr(image, languages="bul"):
    """The text in an image (Bulgarian unless told), read by Tesseract, one line an entry."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "text.png")
        image.resize((image.width * 3, image.height * 3), Image.LANCZOS).save(path)
        # One thread: Tesseract's OpenMP threads spin against each other on a busy machine and
        # can make one read take many seconds.
        text = subprocess.run(["tesseract", path, "-", "-l", languages], capture_output=True,
                              text=True, check=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
    return [line.strip() for line in text.splitlines() if line.strip()]
