// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TFormFactories.h"

#include "shell/TSession.h"

#include <gtest/gtest.h>

// Checks that a form is made only under its registered name, and that its maker receives the
// caller's own session.
TEST(TFormFactoriesTest, UnknownNameCreatesNothing)
{
    TSession session;
    TFormFactories forms;
    int made = 0;
    forms.Register(TFormFactories::Activity(3), [&](TSession& given, TComponent*) {
        EXPECT_EQ(&given, &session) << "the form is given the session it belongs to";
        ++made;
        return nullptr;
    });
    EXPECT_TRUE(forms.Has("Activity3"));
    EXPECT_EQ(forms.Create(TFormFactories::Activity(4), session, nullptr), nullptr);
    forms.Create(TFormFactories::Activity(3), session, nullptr);
    EXPECT_EQ(made, 1);
    // Registering an empty function under a taken name withdraws it, so Has no longer finds it.
    forms.Register(TFormFactories::Activity(3), {});
    EXPECT_FALSE(forms.Has("Activity3"));
}
