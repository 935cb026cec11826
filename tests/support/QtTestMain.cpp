// The entry point of the widget test programs: one application object for
// all suites, the program's own, so exceptions are routed as in the program.

#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Also when ctest lists the tests at build time: there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
