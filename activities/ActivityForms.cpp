#include "activities/ActivityForms.h"

#include "activities/colour_after_model/Tscen1.h"
#include "activities/free_colouring/Tscen2.h"
#include "activities/colour_from_memory/Tscen4.h"
#include "activities/spot_differences/Tscen3.h"
#include "shell/TFormFactories.h"

void RegisterActivityForms()
{
    TFormFactories::Register(TFormFactories::Activity(Tscen1::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen1(session, owner); });
    // The colouring editor is this form too; the host opens it as activity 9.
    TFormFactories::Register(TFormFactories::Activity(Tscen2::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen2(session, owner); });
    TFormFactories::Register(TFormFactories::Activity(Tscen3::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen3(session, owner); });
    TFormFactories::Register(TFormFactories::Activity(Tscen4::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen4(session, owner); });
}
