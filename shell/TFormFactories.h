// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table of forms the host creates by name: the activity forms, the splash
// and the logo. The program fills the session's table at start-up (the
// activities register "Activity1" to "Activity8"), so the host needs no
// knowledge of the forms above it. A name that has no entry creates nothing.
// Every form is given the session it belongs to.

#include "shell/TStartScreenTimes.h"

#include <QString>
#include <functional>
#include <map>

class TComponent;
class TForm;
class TSession;

class TFormFactories {
public:
    using TFactory = std::function<TForm*(TSession& session, TComponent* owner)>;

    static inline const QString Splash = QStringLiteral("Splash");
    static inline const QString Logo = QStringLiteral("Logo");
    // "Activity1" to "Activity8".
    static QString Activity(int number) { return QStringLiteral("Activity%1").arg(number); }

    // Registers (or, with an empty factory, removes) the factory of Name.
    void Register(const QString& name, TFactory factory);
    bool Has(const QString& name) const;
    // The new form, or nullptr when Name has no factory.
    TForm* Create(const QString& name, TSession& session, TComponent* owner) const;
    // Registers the splash and the logo, shown for the given times.
    void RegisterStartScreens(TStartScreenTimes times);

private:
    std::map<QString, TFactory> m_table;
};
