/*
 * A test fixture that makes a private directory the current one for the length of a test and then
 * goes back, with helpers that write and read whole files as bytes.
 */
#pragma once
// Runs each test in a fresh temporary directory, so that "Korbello.ini"
// and "KorbelloDebug.txt" are the test's own.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

class InTempDir : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString previous;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    // Runs before dir is destroyed, so the process has left the directory by the time it is
    // removed.
    void TearDown() override { QDir::setCurrent(previous); }

    std::string PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }

    static std::string ReadBytes(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        // Gives a marker instead of an empty string, so a test can tell an absent file from an
        // empty one.
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }
};
