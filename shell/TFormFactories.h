#pragma once

// The table of forms the host creates by name: the activity forms, the splash
// and the logo. The program fills it at start-up (the activities register
// "Activity1" to "Activity8"), so the host needs no knowledge of the forms
// above it. A name that has no entry creates nothing. Every form is given the
// session it belongs to.

#include "shell/TStartScreenTimes.h"

#include <QString>
#include <functional>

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
    static void Register(const QString& name, TFactory factory);
    static bool Has(const QString& name);
    // The new form, or nullptr when Name has no factory.
    static TForm* Create(const QString& name, TSession& session, TComponent* owner);
    // Registers the splash and the logo, shown for the given times.
    static void RegisterStartScreens(TStartScreenTimes times);
    // Forgets every factory (tests).
    static void Clear();
};
