// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TChildDialog.h"

#include "data/TKVProjectId.h"
#include "shell/TChildSymbols.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the dialog for a child's name and symbol through its own widgets: it opens on an existing
// child, then types names and clicks a symbol, reading the result back with Child().
TEST(TChildDialogTest, TheNameAndTheChosenSymbolMakeTheChild)
{
    TKVProjectId::SetStartFolder(QDir(QStringLiteral(QUILO_BUILD_DIR "/bin")).absolutePath() + u'/');
    const TChildSymbols symbols;
    const TChild start { QStringLiteral("id-1"), QStringLiteral("Emma"), 3 };
    TChildDialog dialog(start, symbols);
    EXPECT_TRUE(dialog.SymbolButton(3)->isChecked());
    EXPECT_FALSE(dialog.SymbolButton(3)->icon().isNull()) << "the symbols show their pictures";
    dialog.NameEdit()->setText(QStringLiteral("  "));
    EXPECT_FALSE(dialog.OKButton()->isEnabled()) << "no child without a name";
    // The outer spaces go and the double space inside becomes one, giving "Emma Rose".
    dialog.NameEdit()->setText(QStringLiteral(" Emma  Rose "));
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    dialog.SymbolButton(11)->click();
    EXPECT_EQ(dialog.Child(), (TChild { start.Id, QStringLiteral("Emma Rose"), 11 }));
    // Forty characters are more than a name may have, so Child() returns it at MaxNameLength.
    dialog.NameEdit()->setText(QString(40, u'x'));
    EXPECT_EQ(dialog.Child().Name.size(), TChildDialog::MaxNameLength);
}

} // namespace
