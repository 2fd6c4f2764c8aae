// SPDX-License-Identifier: GPL-3.0-or-later
// kvdata: the data tool. It enciphers entries and builds the program's data files.
#include "tools/KvdataCommands.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // The tool draws pictures but never shows a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunKvdata(QCoreApplication::arguments().mid(1));
}
