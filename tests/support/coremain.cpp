/*
 * Runs the GoogleTest tests while a QCoreApplication exists, without the widget classes.
 */
#include "tests/support/testenvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const TestEnvironment environment;
    const QCoreApplication application(argc, argv);
    return environment.runTests();
}
