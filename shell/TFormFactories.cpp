// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TFormFactories.h"

#include "shell/TLogo.h"
#include "shell/TSplashForm.h"

// Maps form names to factories for the host: Register fills the table, and Create looks a name up
// and runs its factory. Registering a name again replaces its earlier factory.
void TFormFactories::Register(const QString& name, TFactory factory)
{
    if (factory)
        m_table[name] = std::move(factory);
    else
        m_table.erase(name);
}

bool TFormFactories::Has(const QString& name) const { return m_table.count(name) != 0; }

TForm* TFormFactories::Create(const QString& name, TSession& session, TComponent* owner) const
{
    const auto found = m_table.find(name);
    return found == m_table.end() ? nullptr : found->second(session, owner);
}

void TFormFactories::RegisterStartScreens(TStartScreenTimes times)
{
    // The times are captured by value, so the factory can run long after this call has returned.
    Register(Splash, [times](TSession& session, TComponent* owner) { return new TSplashForm(session, times, owner); });
    Register(Logo, [times](TSession& session, TComponent* owner) { return new TLogo(session, times, owner); });
}
