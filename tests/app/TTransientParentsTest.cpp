// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TTransientParents.h"

#include "dialogs/TKVDialog.h"
#include "platform/TForm.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Every window the program opens stands over the host: the logo (a window
// without border), a dialog, a dialog that names another parent keeps it,
// and a menu is left to its own placement.
TEST(TTransientParentsTest, EveryTopLevelWindowStandsOverTheHost)
{
    QWidget host;
    host.resize(640, 480);
    host.show();
    TTransientParents transientParents([&host] { return &host; });
    qApp->installEventFilter(&transientParents);

    TForm logo;
    logo.SetBorderStyle(TBorderStyle::bsNone);
    logo.SetBounds(100, 100, 393, 306);
    logo.Show();
    ASSERT_NE(logo.Widget()->windowHandle(), nullptr);
    EXPECT_EQ(logo.Widget()->windowHandle()->transientParent(), host.windowHandle());

    TKVDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowHandle()->transientParent(), host.windowHandle());

    QWidget other;
    other.show();
    QDialog ownParent(&other);
    ownParent.show();
    EXPECT_EQ(ownParent.windowHandle()->transientParent(), other.windowHandle());

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(10, 10));
    EXPECT_NE(menu.windowHandle()->transientParent(), host.windowHandle());
    menu.hide();

    EXPECT_EQ(host.windowHandle()->transientParent(), nullptr) << "the host stands on its own";
    qApp->removeEventFilter(&transientParents);
}

// Without a host (the splash, before the host exists) nothing is changed.
TEST(TTransientParentsTest, WithoutAHostWindowsStandAlone)
{
    TTransientParents transientParents([] { return nullptr; });
    qApp->installEventFilter(&transientParents);
    TForm splash;
    splash.SetBorderStyle(TBorderStyle::bsNone);
    splash.Show();
    EXPECT_EQ(splash.Widget()->windowHandle()->transientParent(), nullptr);
    qApp->removeEventFilter(&transientParents);
}
