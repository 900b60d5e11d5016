/*
 * Keeps one process-wide list of CGI request variables: setCgiRequestVars fills it from
 * cgiRequestVariables, and storedRequestVariables and withRequestVariables read it back. Entries
 * are only added or given new values until clearRequestVariables empties the list.
 */
#include "run/RequestVariables.h"

namespace nv {

namespace {

QList<RequestVariable>& store()
{
    // A function-local static is built on its first use, so no other file's start-up code can
    // reach it before it exists.
    static QList<RequestVariable> variables;
    return variables;
}

void put(const RequestVariable& v)
{
    // A name already present has its value replaced in place and keeps its first position. Only
    // the four CGI names are ever put, so the list holds at most four entries.
    for (RequestVariable& have : store()) {
        if (have.name == v.name) {
            have.value = v.value;
            return;
        }
    }
    store().append(v);
}

} // namespace

QList<RequestVariable> cgiRequestVariables(bool isGet, const QString& query, const QString& scriptName,
                                           qint64 length)
{
    return {
        {QStringLiteral("REQUEST_METHOD"), isGet ? QStringLiteral("GET") : QStringLiteral("POST")},
        {QStringLiteral("CONTENT_LENGTH"), isGet ? QString() : QString::number(length)},
        {QStringLiteral("QUERY_STRING"), isGet ? query : QString()},
        {QStringLiteral("SCRIPT_NAME"), scriptName},
    };
}

bool setCgiRequestVars(bool isGet, const QString& query, const QString& scriptName, qint64 length)
{
    for (const RequestVariable& v : cgiRequestVariables(isGet, query, scriptName, length)) {
        if (v.value.contains(QChar(0)))
            return false;
        put(v);
    }
    return true;
}

QList<RequestVariable> storedRequestVariables()
{
    return store();
}

void clearRequestVariables()
{
    store().clear();
}

QProcessEnvironment withRequestVariables(const QProcessEnvironment& base)
{
    QProcessEnvironment env = base;
    for (const RequestVariable& v : store())
        env.insert(v.name, v.value);
    return env;
}

} // namespace nv
