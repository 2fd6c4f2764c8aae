// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/ActivityForms.h"

#include "activities/colour_after_model/Tscen1.h"
#include "activities/colour_from_memory/Tscen4.h"
#include "activities/free_colouring/Tscen2.h"
#include "activities/grid_puzzle/Tscen5.h"
#include "activities/jumping_puzzle/Tscen8.h"
#include "activities/mould_puzzle/Tscen6.h"
#include "activities/sliding_puzzle/Tscen7.h"
#include "activities/spot_differences/Tscen3.h"
#include "shell/TFormFactories.h"

namespace {

// Fills the host's table with one factory for each activity form, filed under the number the class
// itself declares. Registering builds no form; one is made when its factory is called, with the
// session and owner passed then.
template <class TActivity> void RegisterActivity(TFormFactories& forms)
{
    forms.Register(TFormFactories::Activity(TActivity::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new TActivity(session, owner); });
}

}

void RegisterActivityForms(TFormFactories& forms)
{
    RegisterActivity<Tscen1>(forms);
    // The colouring editor is this form too; the host opens it as activity 9.
    RegisterActivity<Tscen2>(forms);
    RegisterActivity<Tscen3>(forms);
    // Tscen4 derives from Tscen1 and so needs a ScenarioNumber of its own: the inherited 1 would
    // file it under activity 1.
    RegisterActivity<Tscen4>(forms);
    RegisterActivity<Tscen5>(forms);
    RegisterActivity<Tscen6>(forms);
    RegisterActivity<Tscen7>(forms);
    RegisterActivity<Tscen8>(forms);
}
