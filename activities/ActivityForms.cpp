#include "activities/ActivityForms.h"

#include "activities/colour_after_model/Tscen1.h"
#include "activities/jumping_puzzle/Tscen8.h"
#include "activities/sliding_puzzle/Tscen7.h"
#include "shell/TFormFactories.h"

void RegisterActivityForms()
{
    TFormFactories::Register(TFormFactories::Activity(Tscen1::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen1(session, owner); });
    TFormFactories::Register(TFormFactories::Activity(Tscen7::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen7(session, owner); });
    TFormFactories::Register(TFormFactories::Activity(Tscen8::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen8(session, owner); });
}
