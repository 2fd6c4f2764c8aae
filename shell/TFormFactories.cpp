/*
 * Maps form names to the functions that build them, in one table shared by the whole process.
 */
#include "shell/TFormFactories.h"

#include "shell/TLogo.h"
#include "shell/TSplashForm.h"

#include <map>

namespace {

std::map<QString, TFormFactories::TFactory>& Table()
{
    // Built on the first call, so a registration made during static initialisation already finds a
    // table.
    static std::map<QString, TFormFactories::TFactory> table;
    return table;
}

}

void TFormFactories::Register(const QString& name, TFactory factory)
{
    // Registering a name again replaces its factory.
    if (factory)
        Table()[name] = std::move(factory);
    else
        Table().erase(name);
}

bool TFormFactories::Has(const QString& name) { return Table().count(name) != 0; }

TForm* TFormFactories::Create(const QString& name, TSession& session, TComponent* owner)
{
    const auto found = Table().find(name);
    return found == Table().end() ? nullptr : found->second(session, owner);
}

void TFormFactories::RegisterStartScreens(TStartScreenTimes times)
{
    // The times are captured by value, because the factory runs long after this call has returned.
    Register(Splash, [times](TSession& session, TComponent* owner) { return new TSplashForm(session, times, owner); });
    Register(Logo, [times](TSession& session, TComponent* owner) { return new TLogo(session, times, owner); });
}

void TFormFactories::Clear() { Table().clear(); }
