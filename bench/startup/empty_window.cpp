// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for start-up: an empty window of the program's size and title.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(464, 392);
    window.setWindowTitle(QStringLiteral("География - океани, големи заливи"));
    window.show();
    return app.exec();
}
