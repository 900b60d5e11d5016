#pragma once
// The CGI request variables of a script start: REQUEST_METHOD, CONTENT_LENGTH, QUERY_STRING and SCRIPT_NAME.
//
// Each start puts the four variables of its own request into its child's environment copy (over the
// EnvModel environment), whatever the input mode, so nothing of an earlier start reaches a script; the
// IDE's own environment is never changed. The store shared by all slots records what the last start set.
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace nv {

struct RequestVariable {
    QString name;
    QString value;
    bool operator==(const RequestVariable&) const = default;
};

// The four variables in the order they are set:
//   GET:  REQUEST_METHOD "GET",  CONTENT_LENGTH "",             QUERY_STRING query, SCRIPT_NAME scriptName
//   POST: REQUEST_METHOD "POST", CONTENT_LENGTH length (decimal), QUERY_STRING "",  SCRIPT_NAME scriptName
// An empty value is a variable set to the empty text, not a removed one.
QList<RequestVariable> cgiRequestVariables(bool isGet, const QString& query, const QString& scriptName,
                                           qint64 length);

// Sets the four variables in the shared store, in that order. Returns false at the first one that cannot be
// set (a value holding a NUL character, which no environment entry can carry); the ones before it stay set
// and the ones after it keep their earlier values.
bool setCgiRequestVars(bool isGet, const QString& query, const QString& scriptName, qint64 length);

// The store's variables (those set so far, each with its last value).
QList<RequestVariable> storedRequestVariables();
// Test hook: forget every stored variable.
void clearRequestVariables();

// The environment of a child: `base` with the stored request variables set over it.
QProcessEnvironment withRequestVariables(const QProcessEnvironment& base);

} // namespace nv
