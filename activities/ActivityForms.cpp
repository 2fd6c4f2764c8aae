/*
 * Fills the host's table of form factories with one entry for each activity form included here.
 * The key comes from the form's own ScenarioNumber, and no form is built until its lambda is
 * called with a session and an owner.
 */
#include "activities/ActivityForms.h"

#include "activities/colour_after_model/Tscen1.h"
#include "activities/grid_puzzle/Tscen5.h"
#include "activities/mould_puzzle/Tscen6.h"
#include "shell/TFormFactories.h"

void RegisterActivityForms()
{
    TFormFactories::Register(TFormFactories::Activity(Tscen1::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen1(session, owner); });
    TFormFactories::Register(TFormFactories::Activity(Tscen5::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen5(session, owner); });
    TFormFactories::Register(TFormFactories::Activity(Tscen6::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new Tscen6(session, owner); });
}
