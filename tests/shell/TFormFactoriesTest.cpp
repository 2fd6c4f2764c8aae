/*
 * Checks the form registry by name: a factory runs when its own name is asked for, gets the
 * caller's session by reference, and an unknown name yields null.
 */
#include "shell/TFormFactories.h"

#include "shell/TSession.h"

#include <gtest/gtest.h>

TEST(TFormFactoriesTest, UnknownNameCreatesNothing)
{
    TFormFactories::Clear();
    TSession session;
    int made = 0;
    TFormFactories::Register(TFormFactories::Activity(3), [&](TSession& given, TComponent*) {
        EXPECT_EQ(&given, &session) << "the form is given the session it belongs to";
        ++made;
        return nullptr;
    });
    EXPECT_TRUE(TFormFactories::Has("Activity3"));
    EXPECT_EQ(TFormFactories::Create(TFormFactories::Activity(4), session, nullptr), nullptr);
    TFormFactories::Create(TFormFactories::Activity(3), session, nullptr);
    EXPECT_EQ(made, 1);
    // An empty function takes the name out again.
    TFormFactories::Register(TFormFactories::Activity(3), {});
    EXPECT_FALSE(TFormFactories::Has("Activity3"));
}
