// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the dialog tests: small dictionaries in three languages, a
// settings store in a temporary folder, answering a modal dialog from inside
// its own loop, a check that every text fits its control, and screenshots.

#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "dialogs/TKVDialogStyle.h"
#include "settings/TKVProgramSettings.h"
#include "settings/TKVSysReg.h"
#include "settings/TProgramDictionaries.h"
#include "tests/settings/DictionaryTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace DialogTest {

using DictionaryTest::ForgetDictionaries;
using DictionaryTest::Languages;

// Program and dialog dictionaries with a few texts; no language selected.
inline void LoadSmallDictionaries()
{
    auto& dictionaries = TProgramDictionaries::Instance();
    dictionaries.SelectLanguage(QString());
    ASSERT_TRUE(
        dictionaries.Program().LoadFromText("QUILO-DICTIONARY 1\n" + Languages + "Quilo\tQuilo\tQuilo\tQuilo\n"));
    ASSERT_TRUE(dictionaries.Dialogs().LoadFromText("QUILO-DICTIONARY 1\n" + Languages
        + "System language\tSysteemtaal\tLangue du système\tSystem language\n"
          "Cancel\tAnnuleren\tAnnuler\tCancel\n"
          "mouse\tmuis\tsouris\tmouse\n"
          "full screen\tvolledig scherm\tplein écran\tfull screen\n"
          "test\ttesten\ttester\ttest\n"
          "stop\tstop\tarrêt\tstop\n"));
}

// The dictionaries the program ships, from the data build; false when the
// build has not made them.
inline bool LoadShippedDictionaries()
{
    auto& dictionaries = TProgramDictionaries::Instance();
    dictionaries.SelectLanguage(QString());
    return dictionaries.Load(QStringLiteral(QUILO_BUILD_DIR "/bin"));
}

// A bitmap from the shared archive of the data build (null when not built).
inline QImage ShippedPicture(const QString& name)
{
    TKVResourceHelper helper;
    helper.SetResourcePath(
        QDir(TKVProjectId::StartFolder()).relativeFilePath(QStringLiteral(QUILO_BUILD_DIR "/bin")) + QLatin1Char('/'));
    helper.SetFileName(QStringLiteral("P1Scenall.KRF"));
    return TKVDialogStyle::LoadPicture(&helper, name);
}

// A settings object on a store in its own temporary folder, linked to the
// program dictionary.
struct TSettingsFixture {
    QTemporaryDir Folder;
    TKVSysReg Registry { TKVSysReg::DefaultRootPath };
    TKVProgramSettings Settings;

    explicit TSettingsFixture(TKVUseSettings use)
    {
        Registry.SetUserFolder(Folder.filePath(QStringLiteral("user")));
        Registry.SetMachineFolder(Folder.filePath(QStringLiteral("machine")));
        Registry.SetAppKey(QStringLiteral("Quilo"));
        Settings.SetRegistry(&Registry);
        Settings.LinkDictionary(&TProgramDictionaries::Instance().Program());
        Settings.OverrideSoundCardPresent(true);
        Settings.SetUseSettings(use);
    }

    // A second settings object that reads what the store now holds.
    std::unique_ptr<TKVProgramSettings> ReadBack()
    {
        auto settings = std::make_unique<TKVProgramSettings>();
        settings->SetRegistry(&Registry);
        settings->OverrideSoundCardPresent(true);
        settings->SetUseSettings(Settings.UseSettings());
        settings->SetCommandLine({ QStringLiteral("quilo") });
        settings->ReadAll();
        return settings;
    }
};

// Runs Act on the modal dialog of type T as soon as it is shown. When Act
// leaves it open, the dialog is rejected so a failing test never hangs.
template <class T> void WhenShown(std::function<void(T&)> act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(5, *poll);
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

// Names the controls below Root whose text does not fit in them; empty when
// all fit.
inline std::string ClippedTexts(QWidget* root)
{
    QStringList clipped;
    const auto check = [&](QWidget* widget, const QString& text, int room) {
        const int advance = widget->fontMetrics().horizontalAdvance(text);
        if (widget->isVisibleTo(root) && advance > room)
            clipped << QStringLiteral("%1 \"%2\" (%3 > %4)")
                           .arg(widget->metaObject()->className(), text)
                           .arg(advance)
                           .arg(room);
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->pixmap().isNull())
                check(label, label->text(), label->contentsRect().width());
        } else if (auto* check_ = qobject_cast<QCheckBox*>(widget)) {
            check(check_, check_->text(), check_->width() - 24);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            // Borders and padding of the dialogs' button style take 8 pixels.
            check(button, button->text(), button->width() - icon - 8);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            check(group, group->title(), group->width() - 24);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                check(combo, combo->itemText(i), combo->width() - 30);
        }
    }
    return clipped.join(QStringLiteral(", ")).toStdString();
}

// Saves a picture of the widget as <build>/screenshots/<name>.png.
inline void SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(QUILO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace DialogTest
