// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVRandom.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Draws(TKVRandom& random)
{
    std::vector<int> draws;
    for (int i = 0; i < 16; ++i)
        draws.push_back(random.Below(1000));
    return draws;
}

// Prints the draws of two freshly seeded generators; run only in a child
// process, by the replay test below.
TEST(TKVRandomTest, DISABLED_PrintFreshDraws)
{
    for (int n = 0; n < 2; ++n) {
        TKVRandom random;
        for (int draw : Draws(random))
            std::printf("%d ", draw);
    }
    std::printf("\n");
}

// A run with a seed in the environment draws the same numbers every time,
// while generators within the run still differ from each other; another seed
// gives other draws.
TEST(TKVRandomTest, ASeedInTheEnvironmentReplaysTheRun)
{
    const auto run = [](const QByteArray& seed) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILO_RANDOM_SEED"), QString::fromLatin1(seed));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=TKVRandomTest.DISABLED_PrintFreshDraws") });
        EXPECT_TRUE(child.waitForFinished(30000));
        const QByteArray output = child.readAllStandardOutput();
        const QList<QByteArray> lines = output.split('\n');
        for (const QByteArray& line : lines)
            if (!line.isEmpty() && line.front() >= '0' && line.front() <= '9')
                return line.trimmed().split(' ');
        return QList<QByteArray> {};
    };
    const QList<QByteArray> first = run("7");
    ASSERT_EQ(first.size(), 32);
    EXPECT_EQ(run("7"), first);
    EXPECT_NE(first.mid(0, 16), first.mid(16, 16)) << "two generators of one run draw alike";
    EXPECT_NE(run("8"), first);
}

TEST(TKVRandomTest, BelowStaysInRangeAndReachesBothEnds)
{
    TKVRandom random(3);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 500; ++i) {
        const int draw = random.Below(5);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 5);
        ++seen[size_t(draw)];
    }
    EXPECT_GT(seen.front(), 0);
    EXPECT_GT(seen.back(), 0);
    EXPECT_EQ(random.Below(1), 0);
}

}
