#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// A Qt Test entry whose settings store (XDG_CONFIG_HOME) and runtime directory
// (XDG_RUNTIME_DIR) are fresh temporary folders, set before the application object exists,
// so that a test never reads or changes the user's own settings or running instance.
#define TUVO_ISOLATED_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char* argv[])                                                           \
    {                                                                                          \
        QTemporaryDir configHome;                                                              \
        QTemporaryDir runtimeDir;                                                              \
        if (!configHome.isValid() || !runtimeDir.isValid())                                    \
            return 1;                                                                          \
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));                      \
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));                      \
        QApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
        TestClass test;                                                                        \
        return QTest::qExec(&test, argc, argv);                                                \
    }
