/*
 * Matches file names against Windows-style wildcards. compile turns the pattern into tokens, and
 * Matcher walks tokens and name positions recursively, caching each (token, position) answer in a
 * flat table. The name and literal characters are case-folded, so case is ignored.
 */
#include "wildcard.h"

#include <vector>

namespace tablornis {

namespace {

enum class Token { Literal, Star, StarToLastDot, AnyOrNothingAtDot, DotOrEnd };

struct Element {
    Token token;
    QChar character;
};

std::vector<Element> compile(const QString &pattern)
{
    std::vector<Element> elements;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The following character decides the token: a '*' before '.' stops at the last dot, and a
        // '.' before the end, '*' or '?' may match the end.
        const QChar next = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        if (c == QLatin1Char('*'))
            elements.push_back({next == QLatin1Char('.') ? Token::StarToLastDot : Token::Star, c});
        else if (c == QLatin1Char('?'))
            elements.push_back({Token::AnyOrNothingAtDot, c});
        else if (c == QLatin1Char('.') && (next.isNull() || next == QLatin1Char('*') || next == QLatin1Char('?')))
            elements.push_back({Token::DotOrEnd, c});
        else
            elements.push_back({Token::Literal, c.toCaseFolded()});
    }
    return elements;
}

class Matcher {
public:
    // One cell for each token index from 0 to the token count and each name position from 0 to the
    // name length.
    Matcher(const QString &name, std::vector<Element> elements)
        : m_name(name.toCaseFolded()), m_elements(std::move(elements)), m_lastDot(m_name.lastIndexOf(QLatin1Char('.'))),
          m_known((m_elements.size() + 1) * std::size_t(m_name.size() + 1), Unknown)
    {
    }

    // Remembers every answer, so that many stars cannot make it slow.
    bool matches(std::size_t e, qsizetype n)
    {
        char &known = m_known[e * std::size_t(m_name.size() + 1) + std::size_t(n)];
        if (known == Unknown)
            known = compute(e, n) ? Yes : No;
        return known == Yes;
    }

private:
    enum : char { Unknown, Yes, No };

    bool compute(std::size_t e, qsizetype n)
    {
        // Once all tokens are used, it is a match only if the whole name is used too.
        if (e == m_elements.size())
            return n == m_name.size();
        const Element &element = m_elements[e];
        const bool atEnd = n == m_name.size();
        switch (element.token) {
        case Token::Literal:
            return !atEnd && m_name.at(n) == element.character && matches(e + 1, n + 1);
        case Token::Star:
            for (qsizetype k = n; k <= m_name.size(); ++k)
                if (matches(e + 1, k))
                    return true;
            return false;
        case Token::StarToLastDot: {
            // Takes characters up to the last dot of the name, never past it.
            const qsizetype limit = m_lastDot >= n ? m_lastDot : m_name.size();
            for (qsizetype k = n; k <= limit; ++k)
                if (matches(e + 1, k))
                    return true;
            return false;
        }
        case Token::AnyOrNothingAtDot:
            // For "a?." against "a", the '?' matches nothing at the end and the final dot matches
            // the end, so the name matches.
            if (atEnd || m_name.at(n) == QLatin1Char('.'))
                return matches(e + 1, n);
            return matches(e + 1, n + 1);
        case Token::DotOrEnd:
            if (atEnd)
                return matches(e + 1, n);
            return m_name.at(n) == QLatin1Char('.') && matches(e + 1, n + 1);
        }
        return false;
    }

    QString m_name;
    std::vector<Element> m_elements;
    qsizetype m_lastDot;
    std::vector<char> m_known;
};

} // namespace

bool MatchesWildcard(const QString &name, const QString &pattern)
{
    // Both patterns match any name, dotless ones included, without building a matcher.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    return Matcher(name, compile(pattern)).matches(0, 0);
}

} // namespace tablornis
