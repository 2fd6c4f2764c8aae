// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TComponent.h"

#include <gtest/gtest.h>

namespace {

// A component that looks at its own token while it is being destroyed, as a
// form does that stops code waiting on it.
class TExpiresEarly : public TComponent {
public:
    using TComponent::TComponent;
    ~TExpiresEarly() override
    {
        ExpireLifeToken();
        ExpiredBeforeItsParts = LifeToken().expired();
    }
    static inline bool ExpiredBeforeItsParts = false;
};

}

TEST(TComponentTest, LifeTokenExpiresWithTheComponentAndWithItsOwner)
{
    auto* owner = new TComponent();
    auto* owned = new TComponent(owner);
    const auto ownerToken = owner->LifeToken();
    const auto ownedToken = owned->LifeToken();
    EXPECT_FALSE(ownerToken.expired());
    EXPECT_FALSE(ownedToken.expired());
    delete owner;
    EXPECT_TRUE(ownerToken.expired());
    EXPECT_TRUE(ownedToken.expired()) << "an owned component goes with its owner";
}

TEST(TComponentTest, ADestructorCanExpireTheTokenBeforeItTakesItsPartsDown)
{
    TExpiresEarly::ExpiredBeforeItsParts = false;
    delete new TExpiresEarly();
    EXPECT_TRUE(TExpiresEarly::ExpiredBeforeItsParts);
}
