#include "shell/TFormFactories.h"

#include <gtest/gtest.h>

TEST(TFormFactoriesTest, UnknownNameCreatesNothing)
{
    TFormFactories::Clear();
    int made = 0;
    TFormFactories::Register(TFormFactories::Activity(3), [&](TComponent*) {
        ++made;
        return nullptr;
    });
    EXPECT_TRUE(TFormFactories::Has("Activity3"));
    EXPECT_EQ(TFormFactories::Create(TFormFactories::Activity(4), nullptr), nullptr);
    TFormFactories::Create(TFormFactories::Activity(3), nullptr);
    EXPECT_EQ(made, 1);
    TFormFactories::Register(TFormFactories::Activity(3), {});
    EXPECT_FALSE(TFormFactories::Has("Activity3"));
}
