#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "classroom/class_config.h"
#include "classroom/teacher_login.h"

namespace sumbrook {
namespace {

// Which class.conf a computer goes by: the user's, else the system's, else none.
TEST(ClassConfig, TheUsersFileWinsElseTheSystemsElseNotAClassComputer) {
    const std::optional<QByteArray> none;
    const QByteArray school = "host=school.lan dbname=class3 user=class3_pupils password=p\n";
    const struct {
        const char* what;
        std::optional<QByteArray> user;
        std::optional<QByteArray> system;
        QString host;  // empty: not a class computer
    } rows[] = {
        {"no file", none, none, ""},
        {"the system's only", none, school, "school.lan"},
        {"both", "postgresql://class3_pupils:p@lab-server/class3\n", school, "lab-server"},
        {"the user's unreadable as a connection string", "not a connection string", school,
         "school.lan"},
        {"an empty user's file alone", "", none, ""},
    };
    for (const auto& row : rows) {
        QTemporaryDir user;
        QTemporaryDir system;
        const auto write = [](const QTemporaryDir& dir, const std::optional<QByteArray>& bytes) {
            if (bytes) {
                QFile file(dir.filePath(QStringLiteral("class.conf")));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(*bytes);
            }
        };
        write(user, row.user);
        write(system, row.system);
        const std::optional<ConnectionString> where =
            ClassConfig(user.path(), system.path()).read();
        EXPECT_EQ(where ? where->value(QStringLiteral("host")) : QString(), row.host) << row.what;
    }
}

// The teacher's login is kept for the teacher alone, read back as written, replaced whole.
TEST(TeacherLogin, KeptReadableByTheTeacherAloneAndReadBack) {
    QTemporaryDir home;
    const TeacherLogin login(home.filePath(QStringLiteral("config/sumbrook")));
    QString error;
    EXPECT_FALSE(login.read(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("teacher.conf"))) << error.toStdString();
    for (const char* text : {"host=school.lan dbname=class3 user=class3_teacher password='a b'",
                             "postgresql://class3_teacher:s3cret@lab/class3"}) {
        const auto where = ConnectionString::parse(QString::fromUtf8(text), &error);
        ASSERT_TRUE(where) << error.toStdString();
        ASSERT_TRUE(login.keep(*where, &error)) << error.toStdString();
        EXPECT_EQ(QFile::permissions(login.path()),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser);
        const auto back = login.read(&error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(back->toConnInfo(), where->toConnInfo());
    }
}

}  // namespace
}  // namespace sumbrook
