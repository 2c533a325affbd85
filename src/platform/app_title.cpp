/*
 * Keeps the application title in one function-local string. It holds the product name until
 * MakeAppTitle replaces it with the shortened form.
 */
#include "app_title.h"

namespace tablornis {

namespace {

QString &title()
{
    static QString value = QString::fromLatin1(productName);
    return value;
}

} // namespace

QString AppTitle()
{
    return title();
}

QString appTitleFor(const QString &name)
{
    QString result = name;
    // The cut comes before the length test, so even a short name that has a blank loses its last
    // word.
    do {
        const qsizetype blank = result.lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        result.truncate(blank);
    } while (result.size() > 40);
    return result;
}

void MakeAppTitle()
{
    title() = appTitleFor(QString::fromLatin1(productName));
}

} // namespace tablornis
