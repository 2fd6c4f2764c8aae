#include "activities/ActivityForms.h"

#include "activities/colour_after_model/Tscen1.h"
#include "shell/TFormFactories.h"

void RegisterActivityForms()
{
    TFormFactories::Register(TFormFactories::Activity(Tscen1::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen1(session, owner); });
}
