#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace sumbrook {

// Where a PostgreSQL server is and who logs in, read from what libpq accepts: a
// "postgresql://user:password@host:port/dbname?key=value" URI or a "key=value key='a b'"
// string. Only one host; keys libpq does not know are refused rather than passed on, so
// that a typing error is caught here and not by a server's puzzling answer. It does not
// connect; ClassConnection does.
class ConnectionString {
  public:
    // Nothing, with `error` set to one line that never holds the password, when the text
    // is neither form.
    static std::optional<ConnectionString> parse(const QString& text, QString* error);
    // The first line of a small file of ours (class.conf, teacher.conf), parsed; nothing,
    // with `error` naming the file, when it cannot be read or is not one.
    static std::optional<ConnectionString> readFile(const QString& path, QString* error);

    QString value(const QString& key) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);

    // The key=value form, values quoted where libpq needs it.
    QString toConnInfo() const;
    // "host:port/dbname as user", for messages: never the password.
    QString place() const;
    // host, port, database, user and password as their own settings, every other key
    // as a connect option.
    void applyTo(QSqlDatabase& db) const;

  private:
    QList<QPair<QString, QString>> entries_;  // in the order given
};

}  // namespace sumbrook
