// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's icon as PNG files in the layout of an icon theme:
// OUTDIR/<size>x<size>/apps/<name>.png for every installed size.
#include "app/TProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: quilo_icon_pngs OUTDIR NAME\n");
        return 2;
    }
    const QDir out(arguments[1]);
    for (int size : TProgramIcon::Sizes()) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + u'/' + arguments[2] + QStringLiteral(".png"));
        if (!out.mkpath(folder) || !TProgramIcon::Render(size).save(file)) {
            std::fprintf(stderr, "quilo_icon_pngs: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
