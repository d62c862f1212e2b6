/*
 * Runs the tests inside one UserSettingsGuard, which outlives the last of them.
 */
#include "settings/settings_sandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const quibbler::test::UserSettingsGuard guard;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
