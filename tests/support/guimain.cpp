/*
 * Runs the GoogleTest tests while a QApplication exists, so that they can show widgets.
 */
#include "tests/support/testenvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const TestEnvironment environment;
    const QApplication application(argc, argv);
    return environment.runTests();
}
