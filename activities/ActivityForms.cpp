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

template <class TActivity> void RegisterActivity()
{
    TFormFactories::Register(TFormFactories::Activity(TActivity::ScenarioNumber),
        [](TSession& session, TComponent* owner) -> TForm* { return new TActivity(session, owner); });
}

}

void RegisterActivityForms()
{
    RegisterActivity<Tscen1>();
    // The colouring editor is this form too; the host opens it as activity 9.
    RegisterActivity<Tscen2>();
    RegisterActivity<Tscen3>();
    RegisterActivity<Tscen4>();
    RegisterActivity<Tscen5>();
    RegisterActivity<Tscen6>();
    RegisterActivity<Tscen7>();
    RegisterActivity<Tscen8>();
}
